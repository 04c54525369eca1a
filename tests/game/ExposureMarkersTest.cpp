/*
 * Checks through reflection that the two settings types carry the class marker, and that each
 * field listed for them carries a field marker with the expected options.
 */
#include <gtest/gtest.h>

#include "foundation/extensions/ExposeAttributes.h"
#include "game/duel/GameTimeSettings.h"
#include "game/duel/RoundsSettings.h"
#include "platform/reflection/Reflect.h"

namespace Ed = Pelnor::InGame::Editor;

namespace {

TEST(ExposureMarkers, TimingAndRoundSettingsCarryTheClassAndFieldMarkers) {
    struct Case {
        const Platform::Reflection::Type& type;
        std::vector<std::string> fields;
    } cases[] = {
        {Platform::Reflection::TypeOf<GameTimeSettings>(),
         {"readyTime", "steadyMinTime", "steadyMaxTime", "attackSpanTime", "attackExtraTime",
          "winnerDelayTime", "winnerCanvasDelay"}},
        {Platform::Reflection::TypeOf<RoundsSettings>(), {"rounds"}},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.type.GetCustomAttribute<Ed::ExposeClassAttribute>(), nullptr) << c.type.FullName();
        for (const auto& name : c.fields) {
            // Fields are found by their name as text, so a rename shows up here at run time and
            // not at compile time. The ASSERT stops the test before a null field is used.
            const auto* field = c.type.GetField(name);
            ASSERT_NE(field, nullptr) << name;
            const auto* marker = field->GetCustomAttribute<Ed::ExposeFieldAttribute>();
            ASSERT_NE(marker, nullptr) << name;
            EXPECT_FALSE(marker->ReadOnly);
            EXPECT_FALSE(marker->GroupName.has_value()) << "rows go to the class's own group";
            // lowest() is the most negative finite float, whereas min() would be the smallest
            // positive normal one.
            EXPECT_EQ(marker->Min, std::numeric_limits<float>::lowest());
            EXPECT_EQ(marker->ShifterValue, 1.0f);
        }
    }
}

}  // namespace

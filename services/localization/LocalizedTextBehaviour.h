// Shows the translation of a key in the UI text (or the text mesh) of its object, optionally as
// a format whose {0} is the "ended value", and forced to upper or lower case in the current
// culture. Without a translation table the text set in the scene stays.
//
//   auto& label = object.AddComponent<LocalizedTextBehaviour>();   // beside an Engine::UI::Text
//   label.LocalizedKey = "score";                                  // "Score {0}"
//   label.UsesEndedValue = true;
//   label.SetValue(3);                                             // "Score 3"
//
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "platform/core/Format.h"
#include "services/localization/TextMesh.h"

namespace Pelnor::Services::DevTools::Language {

enum class TEXTCASE_TYPE : int32_t { ORIGINAL_CASE = 0, UPPER_CASE = 1, LOWER_CASE = 2 };
std::string ToString(TEXTCASE_TYPE type);

// `format` with every {0} (also {0,width} and {0:format}) replaced by `value`, "{{" and "}}" as
// braces. Another index raises FormatException, as does a lone brace.
std::string FormatWithValue(const std::string& format, const std::string& value);

class LocalizedTextBehaviour : public Engine::Behaviour {
public:
    // Scene data.
    std::string LocalizedKey;
    TEXTCASE_TYPE CaseType = TEXTCASE_TYPE::ORIGINAL_CASE;
    bool UsesEndedValue = false;
    std::string DefaultValue;
    std::string TextMeshSortingLayer;

    const std::string& EndedValue() const { return _endedValue; }
    void SetEndedValue(std::string value);
    // The value's platform text form becomes the ended value.
    template <class T>
    void SetValue(const T& o) {
        _endedValue = Platform::Format::Text(o);
        UpdateText();
    }
    void UpdateText();

    bool IsText() const { return isText; }

protected:
    // Finds the target (raising "LocalizedText need a Text or TextMesh component !" when there
    // is none), then shows the default value's text.
    void Start() override;

private:
    // Looks for a UI text, then a text mesh; false when there is neither.
    bool FindTarget();

    std::string _endedValue;
    bool isText = true;
    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<TextMesh> textMesh;
};

}  // namespace Pelnor::Services::DevTools::Language

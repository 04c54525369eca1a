// Localization: the translation table from static data (words, groups, fallbacks, a file that
// fails), the localized text component over a UI text and a text mesh, the {0} format and case
// changes in the current culture.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "services/localization/LanguageConverter.h"
#include "services/localization/LocalizedTextBehaviour.h"
#include "services/localization/LocalizedTranslate.h"
#include "services/localization/TextCase.h"
#include "services/localization/WordTranslation.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Language;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Tools::KernixData::KernixStaticData;

namespace {

// One entry for each shape the loader meets: a word at the top, a group of words, a group inside a
// group, a word whose first letter depends on the culture, and a word with neither English nor
// French.
const char* kFile = R"({"hello":{"en":"Hello {0}","fr":"Bonjour {0}"},
                        "menu":{"play":{"en":"Play"},"quit":{"en":"Quit","fr":"Quitter"}},
                        "deep":{"inner":{"word":{"en":"Deep"}}},
                        "city":{"en":"istanbul"},
                        "nameless":{"de":"Nur Deutsch"}})";

// The text must be stored before Init, which reads it while making the table. A failed ASSERT
// leaves this helper but not the calling test, which then goes on without a table.
void LoadFile(const std::string& text = kFile) {
    KernixStaticData::Instance()->Set("Texts/translations", text);
    ASSERT_NE(LocalizedTranslate::Init(std::nullopt, "Texts/translations"), nullptr);
}

const Platform::Culture& Turkish() {
    // Static, so that the returned reference stays valid for as long as a test holds it.
    static const Platform::Culture turkish{"tr-TR", ",", ".", "-"};
    return turkish;
}

// A label over a UI text, with the translation file loaded on an English device.
struct Label {
    TestHost host;
    Engine::UI::Text* text = nullptr;
    LocalizedTextBehaviour* label = nullptr;

    // The language and table are ready before the component exists, and the key is set before the
    // first frame. The label fills its text when it starts, so a test has to run a frame before it
    // reads the text.
    explicit Label(const std::string& key) {
        LanguageConverter::SetSystemLanguage(SystemLanguage::English);
        LoadFile();
        auto& object = host.Spawn("label");
        text = &object.AddComponent<Engine::UI::Text>();
        label = &object.AddComponent<LocalizedTextBehaviour>();
        label->LocalizedKey = key;
    }
    // Clears the forced language so that it does not depend on a later test to undo it. The body
    // runs before the members are destroyed, so the host is still alive here.
    ~Label() { LanguageConverter::SetSystemLanguage(std::nullopt); }
};

}  // namespace

TEST(LocalizedTranslate, GroupsGiveJoinedKeysAndTextsFallBackToEnglishThenTheKey) {
    TestHost host;
    LoadFile();
    EXPECT_EQ(LocalizedTranslate::GetLocalized("hello", "fr"), "Bonjour {0}");
    // This word has no French entry, so the English one is used.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_play", "fr"), "Play");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_quit", "fr"), "Quitter");
    // Only the immediate group names a word.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("inner_word", "en"), "Deep");
    // The word sits two groups down, but its key joins just the last group and the word. The full
    // path is therefore unknown and comes back unchanged.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("deep_inner_word", "en"), "deep_inner_word");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("unknown", "fr"), "unknown");
    // Falling back to the key is for unknown keys. This word exists but has neither French nor
    // English, so the lookup throws instead of returning "nameless".
    EXPECT_THROW(LocalizedTranslate::GetLocalized("nameless", "fr"), Platform::KeyNotFoundException);
    // No language: the device's.
    LanguageConverter::SetSystemLanguage(SystemLanguage::French);
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_quit"), "Quitter");
    LanguageConverter::SetSystemLanguage(SystemLanguage::German);
    // With no language argument the German device setting is used, and the word that threw above
    // is found.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("nameless"), "Nur Deutsch");
    LanguageConverter::SetSystemLanguage(std::nullopt);
}

TEST(LocalizedTranslate, IsMadeOnceAndSurvivesABadFile) {
    TestHost host;
    try {
        // A try block is used instead of EXPECT_THROW because the message is checked too.
        LocalizedTranslate::GetLocalized("hello", "en");
        ADD_FAILURE() << "no error before Init";
    } catch (const Platform::Exception& e) {
        EXPECT_STREQ(e.what(), "LocalizedTranslate not initialized.");
    }
    // Init without a file name makes no table and leaves the state uninitialised, so the later
    // call with a name can still make one.
    EXPECT_EQ(LocalizedTranslate::Init(std::nullopt, std::nullopt), nullptr);
    EXPECT_FALSE(LocalizedTranslate::IsInitialized());

    // A missing file leaves an empty table: every key answers itself.
    auto* table = LocalizedTranslate::Init(std::nullopt, "Texts/none");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(LocalizedTranslate::IsInitialized());
    EXPECT_EQ(LocalizedTranslate::GetLocalized("hello", "en"), "hello");
    KernixStaticData::Instance()->Set("Texts/translations", kFile);
    // The second Init returns the existing table without reading the file that is now present,
    // which is why "hello" still answers itself. A table made too early stays empty.
    EXPECT_EQ(LocalizedTranslate::Init(std::nullopt, "Texts/translations"), table);
    EXPECT_EQ(LocalizedTranslate::GetLocalized("hello", "en"), "hello");
}

TEST(LocalizedTranslate, ADuplicateKeyEndsTheLoadKeepingWhatWasRead) {
    TestHost host;
    // The first entry stores menu_play as "A". The word play in the group menu joins to the same
    // key, which ends the load: the first value stays, and "late", which comes after the clash, is
    // never stored and answers its own key.
    LoadFile(R"({"menu_play":{"en":"A"},"skip":"not a word","menu":{"play":{"en":"B"}},"late":{"en":"L"}})");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_play", "en"), "A");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("late", "en"), "late");
}

TEST(LocalizedTranslate, AFileNestedFiftyThousandGroupsDeepLoadsItsOneWord) {
    TestHost host;
    // A parser or walk that called itself once for every level could run out of stack at this
    // depth.
    constexpr int kDepth = 50000;
    std::string file = R"({"before":{"en":"Before"},)";
    for (int i = 0; i < kDepth; ++i) file += R"("g":{)";
    file += R"("word":{"en":"Deep"})";
    // Closes the 50000 groups. The word's own brace was closed on the line before, and the root is
    // closed after "after".
    file.append(kDepth, '}');
    file += R"(,"after":{"en":"After"}})";
    LoadFile(file);
    // The immediate group is g, however many levels lie above it, so the key is g_word.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("g_word", "en"), "Deep");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("before", "en"), "Before");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("after", "en"), "After")
        << "the walk goes on after the deep group";
    EXPECT_EQ(LocalizedTranslate::GetLocalized("g_g", "en"), "g_g") << "a group is no word";
    EXPECT_EQ(LocalizedTranslate::GetLocalized("word", "en"), "word");
}

TEST(WordTranslation, ListsItsEntriesAndIsReadOnly) {
    WordTranslation hi(JSONNode::Parse(R"({"en":"Hi"})").AsObject());
    // Entries are listed in the order of the JSON text, and each one is followed by a space, the
    // last included.
    EXPECT_EQ(hi.ToString(), "{en, Hi} ");
    EXPECT_EQ(WordTranslation(JSONNode::Parse(R"({"fr":"Salut","en":"Hi"})").AsObject()).ToString(),
              "{fr, Salut} {en, Hi} ");
    EXPECT_EQ(WordTranslation().ToString(), "");
    EXPECT_THROW(hi.ToJSON(), Platform::NotImplementedException);
    EXPECT_THROW(hi.GetPageIndex("page"), Platform::NotImplementedException);
}

TEST(LocalizedTextBehaviour, ShowsTheFormattedTranslationInItsCase) {
    Label f("hello");
    auto& label = *f.label;
    // With this flag set, {0} is filled from DefaultValue until a value is given.
    label.UsesEndedValue = true;
    label.DefaultValue = "you";
    f.host.RunFrames(1);
    EXPECT_EQ(f.text->text(), "Hello you");
    label.SetValue(3);
    EXPECT_EQ(f.text->text(), "Hello 3");
    label.CaseType = TEXTCASE_TYPE::UPPER_CASE;
    // The case is applied after the value is put in, so "Ann" is raised together with "Hello".
    label.SetEndedValue("Ann");
    EXPECT_EQ(f.text->text(), "HELLO ANN");
    label.CaseType = TEXTCASE_TYPE::LOWER_CASE;
    // Assigning CaseType is followed by a refresh before the text is read; here UpdateText does it
    // without a new value, and "Ann" is kept.
    label.UpdateText();
    EXPECT_EQ(f.text->text(), "hello ann");
    // The language is looked up again at the next refresh, so a running label moves to French with
    // SetValue. The float is shown with a dot.
    LanguageConverter::SetSystemLanguage(SystemLanguage::French);
    label.CaseType = TEXTCASE_TYPE::ORIGINAL_CASE;
    label.SetValue(2.5f);
    EXPECT_EQ(f.text->text(), "Bonjour 2.5");
}

TEST(LocalizedTextBehaviour, CaseFollowsTheCurrentCulture) {
    Label f("city");
    f.label->CaseType = TEXTCASE_TYPE::UPPER_CASE;
    f.host.RunFrames(1);
    EXPECT_EQ(f.text->text(), "ISTANBUL");
    // In Turkish the dotted i keeps its dot when raised.
    Platform::ScopedCulture turkish(Turkish());
    // The culture is read when the text is refreshed, so this call has to happen while the scoped
    // culture is alive.
    f.label->UpdateText();
    EXPECT_EQ(f.text->text(), "\u0130STANBUL");
}

TEST(LocalizedTextBehaviour, KeepsTheSceneTextWithoutATableAndNeedsATarget) {
    TestHost host;
    auto& object = host.Spawn("label");
    auto& text = object.AddComponent<Engine::UI::Text>();
    // No table has been made at this point, so the label leaves the text it found instead of
    // showing its key.
    text.SetText("Scene text");
    auto& label = object.AddComponent<LocalizedTextBehaviour>();
    label.LocalizedKey = "hello";
    host.RunFrames(1);
    EXPECT_EQ(text.text(), "Scene text");

    // The first label has already started. Loading a table now does not refresh it, as the last
    // check of this test shows.
    LoadFile();
    auto& world = host.Spawn("world label");
    auto& mesh = world.AddComponent<TextMesh>();
    auto& worldLabel = world.AddComponent<LocalizedTextBehaviour>();
    worldLabel.LocalizedKey = "menu_play";
    worldLabel.TextMeshSortingLayer = "Front";
    auto& bare = host.Spawn("bare").AddComponent<LocalizedTextBehaviour>();
    bare.LocalizedKey = "menu_play";
    // The capture has to exist before the frame in which the bare label starts, or its error would
    // be missed.
    LogCapture log;
    host.RunFrames(1);
    // Without a UI text the label takes the text mesh as its target, and then also gives it the
    // sorting layer named in the component.
    EXPECT_FALSE(worldLabel.IsText());
    EXPECT_EQ(mesh.text(), "Play");
    EXPECT_EQ(mesh.sortingLayerName(), "Front");
    // With neither a text nor a mesh the component fails at start; nothing else is touched.
    EXPECT_TRUE(
        log.Contains("LocalizedText need a Text or TextMesh component !", Engine::EngineLogType::Exception));
    EXPECT_EQ(text.text(), "Scene text");
}

TEST(TextCase, ChangesLettersUnderTheCultureRules) {
    const Platform::Culture& invariant = Platform::Culture::Invariant();
    // The rows cover letters beyond ASCII. The sharp s has no single capital and stays as it is,
    // the final sigma rises to the ordinary capital sigma, and Japanese has no case. The byte 0xff
    // is not valid UTF-8 and passes through while its neighbours still change. Its literal is
    // split because "\xffb" would be read as one longer hex escape.
    struct Case {
        std::string text, upper, lower;
    } cases[] = {
        {"Hello 3", "HELLO 3", "hello 3"},
        {"\u00e9t\u00e9 \u00c0 stra\u00dfe", "\u00c9T\u00c9 \u00c0 STRA\u00dfE",
         "\u00e9t\u00e9 \u00e0 stra\u00dfe"},
        {"\u017c\u00f3\u0142w \u0141\u00d3D\u0179", "\u017b\u00d3\u0141W \u0141\u00d3D\u0179",
         "\u017c\u00f3\u0142w \u0142\u00f3d\u017a"},
        {"\u03ac\u03bb\u03c6\u03b1 \u03c2", "\u0386\u039b\u03a6\u0391 \u03a3",
         "\u03ac\u03bb\u03c6\u03b1 \u03c2"},
        {"\u041f\u0440\u0438\u0432\u0435\u0442 \u0451\u0436",
         "\u041f\u0420\u0418\u0412\u0415\u0422 \u0401\u0416",
         "\u043f\u0440\u0438\u0432\u0435\u0442 \u0451\u0436"},
        {"\u65e5\u672c", "\u65e5\u672c", "\u65e5\u672c"},
        {std::string("a\xff") + "b", std::string("A\xff") + "B", std::string("a\xff") + "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextCase::ToUpper(c.text, invariant), c.upper) << c.text;
        EXPECT_EQ(TextCase::ToLower(c.text, invariant), c.lower) << c.text;
    }
    // Turkish has two pairs of letters: dotted i with dotted capital I, and dotless i with plain
    // I. The same source word therefore gives both capitals.
    EXPECT_EQ(TextCase::ToUpper("kiş ılık", Turkish()), "K\u0130Ş ILIK");
    EXPECT_EQ(TextCase::ToLower("KIŞ \u0130zmir", Turkish()), "k\u0131ş izmir");
    // Under the invariant rules both capital forms lower to the plain dotted i.
    EXPECT_EQ(TextCase::ToLower("KIŞ \u0130zmir", invariant), "kiş izmir");
}

TEST(LocalizedTextBehaviour, FormatsTheEndedValueAsArgumentZero) {
    // Doubled braces stand for literal ones. A width of 3 pads "v" on the left to "  v", and -3
    // pads it on the right. A number format such as D2 has no effect on a string.
    struct Case {
        std::string format, shown;
    } cases[] = {
        {"Hello {0}", "Hello v"}, {"{0}{0}", "vv"},      {"{{0}} {0}", "{0} v"},
        {"[{0,3}]", "[  v]"},     {"[{0,-3}]", "[v  ]"}, {"{0:D2}", "v"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWithValue(c.format, "v"), c.shown) << c.format;
    // There is one argument, so index 1 is out of range. The others have a lone or unclosed brace,
    // or an index that is not a number.
    for (const char* bad : {"{1}", "{", "}", "{x}", "{0"})
        EXPECT_THROW(FormatWithValue(bad, "v"), Platform::FormatException) << bad;
}

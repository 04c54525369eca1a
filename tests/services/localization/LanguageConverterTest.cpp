// The system language as backend and local codes, and the language read from a desktop locale.
#include <gtest/gtest.h>

#include "services/localization/LanguageConverter.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Language;

// The backend code is "fr" for French and "en" for the other languages listed. The local code
// comes from a table with its own spellings, such as "iw" for Hebrew and "in" for Indonesian, and
// falls back to "en" for both Chinese scripts and for Unknown.
TEST(LanguageConverter, BackendCodesAreFrenchOrEnglishAndLocalCodesFollowTheTable) {
    TestHost host;
    struct Case {
        SystemLanguage language;
        std::string local, back;
    };
    const std::vector<Case> cases = {
        {SystemLanguage::French, "fr", "fr"},
        {SystemLanguage::English, "en", "en"},
        {SystemLanguage::German, "de", "en"},
        {SystemLanguage::ChineseSimplified, "en", "en"},
        {SystemLanguage::ChineseTraditional, "en", "en"},
        {SystemLanguage::Unknown, "en", "en"},
        {SystemLanguage::Hebrew, "iw", "en"},
        {SystemLanguage::Belarusian, "by", "en"},
        {SystemLanguage::Indonesian, "in", "en"},
        {SystemLanguage::SerboCroatian, "sh", "en"},
        {SystemLanguage::Vietnamese, "vi", "en"},
        {SystemLanguage::Afrikaans, "af", "en"},
    };
    for (const auto& c : cases) {
        LanguageConverter::SetSystemLanguage(c.language);
        EXPECT_EQ(LanguageConverter::GetSystemLanguageFormated(), c.local) << ToString(c.language);
        EXPECT_EQ(LanguageConverter::GetSystemLanguageFormatedForBack(), c.back) << ToString(c.language);
    }
    // The flag chooses between the short dictionary of two entries and the long one of 41.
    EXPECT_EQ(LanguageConverter::GetDictionary(false).size(), 2u);
    EXPECT_EQ(LanguageConverter::GetDictionary(true).size(), 41u);
}

TEST(LanguageConverter, ReadsTheLanguageOfADesktopLocale) {
    struct Case {
        std::string locale;
        SystemLanguage language;
    };
    // Encoding and modifier suffixes do not stop a match, and letter case is ignored, as EN_us
    // shows. The region matters for Chinese: CN gives Simplified, TW gives Traditional, and a bare
    // zh stays plain Chinese. C, POSIX, an empty name and an unlisted code give Unknown.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"de_DE", SystemLanguage::German},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"he_IL", SystemLanguage::Hebrew},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"EN_us", SystemLanguage::English},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageConverter::FromLocaleName(c.locale), c.language) << c.locale;
}

TEST(LanguageConverter, TheDesktopLocaleAnswersUntilATestSetsALanguageAndANewHostForgetsIt) {
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    {
        // LC_ALL is set before the host exists, and the inner block ends this host's life before
        // the next one is built.
        TestHost host;
        EXPECT_EQ(LanguageConverter::GetSystemLanguage(), SystemLanguage::French);
        // A language set by hand wins over the locale, although LC_ALL still names French.
        LanguageConverter::SetSystemLanguage(SystemLanguage::German);
        EXPECT_EQ(LanguageConverter::GetSystemLanguage(), SystemLanguage::German);
    }
    // LC_ALL has not changed, so French here shows that the German setting went away with the new
    // host.
    TestHost next;
    EXPECT_EQ(LanguageConverter::GetSystemLanguage(), SystemLanguage::French);
    ::unsetenv("LC_ALL");
}

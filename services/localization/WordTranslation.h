// One translation key's texts: language code -> text, in the file's order.
//
//   WordTranslation word(JSONNode::Parse(R"({"en":"Play","fr":"Jouer"})").AsObject());
//   word.TryGetTranslation("de");   // "Play": the English text stands in
//
// A record, like any node tree, is used by one thread at a time.
#pragma once
#include <string>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"
#include "platform/core/Dictionary.h"

namespace Pelnor::Services::DevTools::Language {

class WordTranslation : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    WordTranslation() = default;
    explicit WordTranslation(const JSONObjectPtr& json);

    Platform::Dictionary<std::string, std::string> translations;

    using JSONBasedClass::Init;
    // A new map with one entry per member: code -> its text.
    void Init(const JSONObjectPtr& json) override;
    // The text for `code`, else the "en" text; KeyNotFoundException when neither is there.
    std::string TryGetTranslation(const std::string& code) const;
    // "{code, text} " for each entry in order.
    std::string ToString() const;
    // Translations are read only: NotImplementedException.
    JSONObjectPtr ToJSON() const override;
    std::string GetPageIndex(const std::string& pageIndexKey) override;
};

}  // namespace Pelnor::Services::DevTools::Language

/*
 * Keeps a text component showing the translation of a key. Start finds the component and sets the
 * default value; from then on a new value runs UpdateText, which looks the key up in the shared
 * table, fills in the value, applies the case and writes the result. While no table exists
 * UpdateText changes nothing, so it has to run again once one is there.
 */
#include "services/localization/LocalizedTextBehaviour.h"

#include "platform/core/Exceptions.h"
#include "services/localization/LocalizedTranslate.h"
#include "services/localization/TextCase.h"

namespace Pelnor::Services::DevTools::Language {

std::string ToString(TEXTCASE_TYPE type) {
    switch (type) {
        case TEXTCASE_TYPE::ORIGINAL_CASE:
            return "ORIGINAL_CASE";
        case TEXTCASE_TYPE::UPPER_CASE:
            return "UPPER_CASE";
        case TEXTCASE_TYPE::LOWER_CASE:
            return "LOWER_CASE";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// One pass from left to right; the inserted value is not scanned again, so braces inside it are
// kept. "{{{0}}}" with "3" gives "{3}": the outer pairs become single braces and the middle is the
// item.
std::string FormatWithValue(const std::string& format, const std::string& value) {
    const Platform::FormatException badFormat("Input string was not in a correct format.");
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw badFormat;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string::npos) throw badFormat;
        const std::string item = format.substr(i + 1, close - i - 1);
        const size_t end = item.find_first_of(",:");
        const std::string index = item.substr(0, end);
        // Any number passes here, so that "{1}" gets the index error below while "{x}" is a format
        // error.
        if (index.empty() || index.find_first_not_of("0123456789 ") != std::string::npos) throw badFormat;
        if (index.find_first_not_of("0 ") != std::string::npos)
            throw Platform::FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string shown = value;
        // A positive width pads on the left, a negative one on the right: "42" in {0,5} gets three
        // spaces before it, in {0,-5} three after. A longer value is kept whole. Text after a
        // colon has no effect, since the value is already text.
        if (end != std::string::npos && item[end] == ',') {
            const std::string width = item.substr(end + 1, item.find(':', end) - end - 1);
            try {
                const int w = std::stoi(width);
                const size_t room = static_cast<size_t>(w < 0 ? -w : w);
                // Counted in UTF-16 units, not bytes, so an accented letter stored in two bytes
                // can still fill one place.
                const size_t length = Platform::Format::Utf16Length(shown);
                if (length < room) {
                    const std::string pad(room - length, ' ');
                    shown = w < 0 ? shown + pad : pad + shown;
                }
            } catch (const std::exception&) {
                // std::stoi throws for a width that is no number or does not fit an int; both
                // become the format error.
                throw badFormat;
            }
        }
        out += shown;
        i = close;
    }
    return out;
}

void LocalizedTextBehaviour::SetEndedValue(std::string value) {
    _endedValue = std::move(value);
    UpdateText();
}

// Keeps the target it finds for later calls. `isText` must be set together with the target,
// because UpdateText uses it to choose which reference to write through.
bool LocalizedTextBehaviour::FindTarget() {
    if (text || textMesh) return true;
    if (auto* ui = GetComponent<Engine::UI::Text>()) {
        text = ui;
        isText = true;
        return true;
    }
    if (auto* mesh = GetComponent<TextMesh>()) {
        textMesh = mesh;
        isText = false;
        return true;
    }
    return false;
}

void LocalizedTextBehaviour::Start() {
    if (!FindTarget()) throw Platform::Exception("LocalizedText need a Text or TextMesh component !");
    // An empty layer name leaves the mesh on the layer it has.
    if (!isText && !TextMeshSortingLayer.empty()) textMesh->SetSortingLayerName(TextMeshSortingLayer);
    _endedValue = DefaultValue;
    UpdateText();
}

void LocalizedTextBehaviour::UpdateText() {
    // GetLocalized throws without a table, so this check has to come first.
    if (!LocalizedTranslate::IsInitialized()) return;
    // A value set before the first frame finds its target here.
    if (!FindTarget()) return;
    std::string s = LocalizedTranslate::GetLocalized(LocalizedKey, std::nullopt);
    // Formatting precedes the case change, so the value is changed too: "Score {0}" with "ten" in
    // upper case shows "SCORE TEN".
    if (UsesEndedValue) s = FormatWithValue(s, _endedValue);
    if (CaseType == TEXTCASE_TYPE::UPPER_CASE) s = TextCase::ToUpper(s);
    if (CaseType == TEXTCASE_TYPE::LOWER_CASE) s = TextCase::ToLower(s);
    if (isText)
        text->SetText(std::move(s));
    else
        textMesh->SetText(std::move(s));
}

}  // namespace Pelnor::Services::DevTools::Language

#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"
#include "platform/core/Format.h"

namespace Engine::UI {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsAsciiLetter(char c) {
    return IsUpper(c) || IsLower(c);
}
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t NextBoundary(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && IsContinuation(s[pos])) ++pos;
    return pos;
}

size_t PreviousBoundary(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && IsContinuation(s[pos])) --pos;
    return pos;
}

constexpr std::string_view kEmailSpecialCharacters = "!#$%&'*+-/=?^_`{|}~";
}  // namespace

InputField::InputField(const InputField& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      value(other.value),
      content(other.content),
      validation(other.validation),
      lines(other.lines),
      limit(other.limit),
      isReadOnly(other.isReadOnly),
      label(other.label),
      hint(other.hint) {}

std::string InputField::Validate(const std::string& current, size_t pos, const std::string& ch) const {
    if (validation == CharacterValidation::None || ch.empty()) return ch;
    const bool ascii = ch.size() == 1;
    const char c = ch[0];
    const char before = pos > 0 ? current[pos - 1] : ' ';
    switch (validation) {
        case CharacterValidation::None:
            return ch;
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            // Nothing goes before a leading minus sign.
            bool beforeDash = pos == 0 && !current.empty() && current[0] == '-';
            if (beforeDash || !ascii) return {};
            if (IsDigit(c)) return ch;
            if (c == '-' && pos == 0) return ch;
            if (c == '.' && validation == CharacterValidation::Decimal &&
                current.find('.') == std::string::npos)
                return ch;
            return {};
        }
        case CharacterValidation::Alphanumeric:
            return ascii && (IsAsciiLetter(c) || IsDigit(c)) ? ch : std::string();
        case CharacterValidation::Name:
            if (!ascii) return ch;  // letters beyond ASCII are taken as they come
            if (IsAsciiLetter(c)) {
                if (IsLower(c) && (pos == 0 || before == ' '))
                    return std::string(1, static_cast<char>(c - 'a' + 'A'));
                if (IsUpper(c) && pos > 0 && before != ' ' && before != '\'')
                    return std::string(1, static_cast<char>(c - 'A' + 'a'));
                return ch;
            }
            if (c == '\'' && before != ' ' && before != '\'' && current.find('\'') == std::string::npos)
                return ch;
            if (c == ' ' && before != ' ' && before != '\'') return ch;
            return {};
        case CharacterValidation::EmailAddress: {
            if (!ascii) return {};
            if (IsAsciiLetter(c) || IsDigit(c)) return ch;
            if (c == '@') return current.find('@') == std::string::npos ? ch : std::string();
            if (kEmailSpecialCharacters.find(c) != std::string_view::npos) return ch;
            if (c == '.') {
                char after = pos < current.size() ? current[pos] : '\n';
                return before != '.' && after != '.' ? ch : std::string();
            }
            return {};
        }
    }
    return {};
}

void InputField::Set(const std::string& v, bool notify) {
    std::string cleaned;
    cleaned.reserve(v.size());
    for (char c : v) {
        if (c == '\0') continue;
        if (lines == LineType::SingleLine && (c == '\n' || c == '\r' || c == '\t')) continue;
        cleaned.push_back(c);
    }
    std::string next;
    if (validation == CharacterValidation::None) {
        next = limit > 0 ? Platform::Format::Utf16Prefix(cleaned, static_cast<size_t>(limit)) : cleaned;
    } else {
        for (size_t i = 0; i < cleaned.size();) {
            size_t end = NextBoundary(cleaned, i);
            std::string ch = Validate(next, next.size(), cleaned.substr(i, end - i));
            i = end;
            if (ch.empty()) continue;
            if (limit > 0 && Platform::Format::Utf16Length(next) + Platform::Format::Utf16Length(ch) >
                                 static_cast<size_t>(limit))
                break;
            next += ch;
        }
    }
    if (next == value) return;
    value = std::move(next);
    if (caret > value.size()) caret = value.size();
    while (caret > 0 && caret < value.size() && IsContinuation(value[caret])) --caret;
    if (notify) onValueChanged.Invoke(value);
    UpdateLabel();
}

void InputField::SetContentType(ContentType v) {
    content = v;
    switch (v) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
            validation = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            validation = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            validation = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            validation = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            validation = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            validation = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            validation = CharacterValidation::None;
            break;
        case ContentType::Custom:
            return;
    }
    if (v != ContentType::Standard && v != ContentType::Autocorrected) lines = LineType::SingleLine;
    UpdateLabel();
}

void InputField::SetCharacterValidation(CharacterValidation v) {
    validation = v;
    content = ContentType::Custom;
}

void InputField::SetLineType(LineType v) {
    lines = v;
    if (content != ContentType::Standard && content != ContentType::Autocorrected)
        content = ContentType::Custom;
}

void InputField::SetCharacterLimit(int32_t v) {
    limit = v < 0 ? 0 : v;
}

void InputField::SetTextComponent(Text* v) {
    label = v;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* v) {
    hint = v;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = label.get()) {
        bool masked = content == ContentType::Password || content == ContentType::Pin;
        t->SetText(masked ? std::string(TextMetrics::CharacterCount(value), '*') : value);
    }
    if (Graphic* g = hint.get()) g->SetEnabled(value.empty());
}

void InputField::Changed() {
    onValueChanged.Invoke(value);
    UpdateLabel();
}

bool InputField::Insert(const std::string& ch) {
    if (isReadOnly) return false;
    std::string accepted = Validate(value, caret, ch);
    if (accepted.empty()) return false;
    if (limit > 0 && Platform::Format::Utf16Length(value) + Platform::Format::Utf16Length(accepted) >
                         static_cast<size_t>(limit))
        return false;
    value.insert(caret, accepted);
    caret += accepted.size();
    Changed();
    return true;
}

void InputField::ActivateInputField() {
    if (focused || !IsActive() || !IsInteractable()) return;
    focused = true;
    canceled = false;
    original = value;
    caret = value.size();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    focused = false;
    if (canceled) Set(original, true);
    canceled = false;
    onEndEdit.Invoke(value);
    UpdateLabel();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused) return;
    for (size_t i = 0; i < utf8.size() && focused;) {
        size_t end = NextBoundary(utf8, i);
        std::string ch = utf8.substr(i, end - i);
        i = end;
        if (ch == "\n" || ch == "\r") {
            OnKeyDown(EditKey::Return);
            continue;
        }
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;  // other control characters
        Insert(ch);
    }
}

void InputField::OnKeyDown(EditKey key) {
    if (!focused) return;
    switch (key) {
        case EditKey::Backspace:
            if (!isReadOnly && caret > 0) {
                size_t from = PreviousBoundary(value, caret);
                value.erase(from, caret - from);
                caret = from;
                Changed();
            }
            break;
        case EditKey::Delete:
            if (!isReadOnly && caret < value.size()) {
                value.erase(caret, NextBoundary(value, caret) - caret);
                Changed();
            }
            break;
        case EditKey::LeftArrow:
            caret = PreviousBoundary(value, caret);
            break;
        case EditKey::RightArrow:
            caret = NextBoundary(value, caret);
            break;
        case EditKey::Home:
            caret = 0;
            break;
        case EditKey::End:
            caret = value.size();
            break;
        case EditKey::Return:
        case EditKey::KeypadEnter:
            if (lines == LineType::MultiLineNewline)
                Insert("\n");
            else
                DeactivateInputField();
            break;
        case EditKey::Escape:
            canceled = true;
            DeactivateInputField();
            break;
        case EditKey::Tab:
            break;
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(label);
    map.Remap(hint);
}

}  // namespace Engine::UI

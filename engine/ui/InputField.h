// An editable single- or multi-line text field.
//
// Selecting the field (a click, or Select()) focuses it with the caret at the end; text input
// and editing keys from the EventSystem then edit it at the caret. Every change raises
// onValueChanged with the whole text (one character typed is one change). Return ends the edit
// of a single-line field (a multi-line field takes a line break), Escape ends it restoring the
// text it had when focused, and losing the selection ends it too; each end raises onEndEdit.
// The content type filters what may be typed (and what a set keeps): integer and decimal
// numbers, letters and digits, names (words capitalised), e-mail addresses, or anything; the
// password and pin types show one '*' per character. Setting the text from code raises
// onValueChanged when it changes; SetTextWithoutNotify does not. Main thread only.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public IKeyboardHandler {
    ENGINE_CLONEABLE(InputField)
public:
    enum class ContentType : int32_t {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class CharacterValidation : int32_t {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5
    };
    enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    InputField() = default;
    InputField(const InputField& other);

    const std::string& text() const { return value; }
    void SetText(const std::string& v) { Set(v, true); }
    void SetTextWithoutNotify(const std::string& v) { Set(v, false); }
    ContentType contentType() const { return content; }
    // Also sets the validation and line type that the content type implies.
    void SetContentType(ContentType v);
    CharacterValidation characterValidation() const { return validation; }
    void SetCharacterValidation(CharacterValidation v);
    LineType lineType() const { return lines; }
    void SetLineType(LineType v);
    // At most this many characters (UTF-16 units, as the platform counts text); 0 = no limit.
    int32_t characterLimit() const { return limit; }
    void SetCharacterLimit(int32_t v);
    bool readOnly() const { return isReadOnly; }
    void SetReadOnly(bool v) { isReadOnly = v; }
    Text* textComponent() const { return label.get(); }
    void SetTextComponent(Text* v);
    // Shown only while the text is empty.
    Graphic* placeholder() const { return hint.get(); }
    void SetPlaceholder(Graphic* v);
    bool isFocused() const { return focused; }
    // Caret position in bytes of the UTF-8 text (always on a character boundary).
    size_t caretPosition() const { return caret; }

    void ActivateInputField();
    void DeactivateInputField();

    Platform::Event<std::string> onValueChanged;
    Platform::Event<std::string> onEndEdit;

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyDown(EditKey key) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;

private:
    void Set(const std::string& v, bool notify);
    // The character to insert for `ch` at byte `pos` of `current`, or empty when refused.
    std::string Validate(const std::string& current, size_t pos, const std::string& ch) const;
    bool Insert(const std::string& ch);
    void Changed();
    void UpdateLabel();

    std::string value;
    ContentType content = ContentType::Standard;
    CharacterValidation validation = CharacterValidation::None;
    LineType lines = LineType::SingleLine;
    int32_t limit = 0;
    bool isReadOnly = false;
    Ref<Text> label;
    Ref<Graphic> hint;
    bool focused = false;
    bool canceled = false;
    size_t caret = 0;
    std::string original;  // the text at focus, restored by Escape
};

}  // namespace Engine::UI

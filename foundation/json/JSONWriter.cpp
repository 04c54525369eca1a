#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONBasedClass.h"
#include "foundation/json/JSONBool.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONString.h"
#include "foundation/json/JSONText.h"

namespace Pelnor::Libs::JSON {

void NodeAccess::Push(JSONArray& array, detail::Slot value) {
    array.Push(std::move(value));
}
void NodeAccess::Adopt(JSONArray& array, detail::Slot* slots, size_t n) {
    array.Adopt(slots, n);
}
void NodeAccess::Put(JSONObject& object, std::string_view key, detail::Slot value) {
    object.Put(key, std::move(value));
}
void NodeAccess::Adopt(JSONObject& object, detail::Member* members, size_t n) {
    object.Adopt(members, n);
}
size_t NodeAccess::ItemCount(const JSONArray& array) {
    return array.size;
}
const double* NodeAccess::Numbers(const JSONArray& array) {
    return array.numbers ? array.Numbers() : nullptr;
}
detail::SlotRef NodeAccess::Item(const JSONArray& array, size_t i) {
    return array.Item(static_cast<uint32_t>(i));
}
size_t NodeAccess::MemberCount(const JSONObject& object) {
    return object.members.size();
}
const detail::Member& NodeAccess::MemberAt(const JSONObject& object, size_t position) {
    return object.members[position];
}

namespace detail {

namespace {

// 1 for the bytes that are written escaped: the quote, the backslash and every control character.
constexpr auto kEscaped = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned c = 0; c < 0x20; ++c) table[c] = 1;
    table['"'] = table['\\'] = 1;
    return table;
}();

// The most bytes one text byte is written as (\u00XX).
constexpr size_t kEscapedRoom = 6;

char EscapeLetter(char c) {
    switch (c) {
        case '\b':
            return 'b';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\f':
            return 'f';
        case '\r':
            return 'r';
        case '"':
        case '\\':
            return c;  // the quote and the backslash stand for themselves
        default:
            return 0;  // no named escape
    }
}

// Writes the escape of one byte that kEscaped marks; control characters without a named escape
// become \u00XX, so the output stays valid JSON for strict readers.
char* WriteEscape(char* p, char c) {
    *p++ = '\\';
    if (char letter = EscapeLetter(c)) {
        *p++ = letter;
        return p;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto byte = static_cast<unsigned char>(c);
    *p++ = 'u';
    *p++ = '0';
    *p++ = '0';
    *p++ = kHex[byte >> 4];
    *p++ = kHex[byte & 0xF];
    return p;
}

// The room a quoted, escaped text needs at most.
size_t QuotedRoom(size_t size) {
    return size * kEscapedRoom + 2;
}

// Writes `text` quoted and escaped at `p`, which has its QuotedRoom.
char* WriteQuoted(char* p, std::string_view text) {
    *p++ = '"';
    for (char c : text) {
        if (kEscaped[static_cast<unsigned char>(c)]) [[unlikely]]
            p = WriteEscape(p, c);
        else
            *p++ = c;
    }
    *p++ = '"';
    return p;
}

// Writes into the caller's string through a cursor: the string is grown geometrically and cut
// to the written length at the end (also when a record's ToJSON() throws). Each member or item
// asks for room once, then is written through a plain pointer.
class Writer {
public:
    Writer(std::string& out, int32_t indentInc) : out(out), pos(out.size()), indentInc(indentInc) {}
    ~Writer() { out.resize(pos); }

    void Run(const JSONNode& root, int32_t indent, bool indentMode) {
        char* p = Room(ScalarRoom(&root));
        Value(p, &root, nullptr, indent, indentMode);
        while (!stack.empty()) Step();
    }

private:
    struct Frame {
        const JSONNode* node;
        size_t position;
        int32_t indent;
        bool indentMode;
        bool isObject;
        bool first;
        std::shared_ptr<JSONNode> hold;  // a record's object, alive while it is written
    };

    char* Room(size_t n) {
        if (pos + n > out.size()) [[unlikely]]
            Grow(pos + n);
        return out.data() + pos;
    }
    [[gnu::noinline]] void Grow(size_t need) {
        out.resize(std::max(need, std::max<size_t>(4096, out.size() * 2)));
    }
    void Done(char* p) { pos = static_cast<size_t>(p - out.data()); }

    // Room for a node's own text when it is a scalar, or for its opening bracket.
    static size_t ScalarRoom(const JSONNode* node) {
        if (NodeAccess::KindOf(*node) == Kind::String)
            return QuotedRoom(static_cast<const JSONString*>(node)->Text().size());
        return JSONNumber::kMaxText;
    }
    template <class S>
    static size_t SlotRoom(const S& slot) {
        switch (slot.GetTag()) {
            case Slot::Tag::Node:
                return ScalarRoom(slot.Node());
            case Slot::Tag::Text:
                return QuotedRoom(slot.InlineText().size());
            default:
                return JSONNumber::kMaxText;
        }
    }

    static char* Word(char* p, const char* word, size_t n) {
        std::memcpy(p, word, n);
        return p + n;
    }
    static char* Bool(char* p, bool value) { return value ? Word(p, "true", 4) : Word(p, "false", 5); }

    // Writes a value at `p` (which has its ScalarRoom) and records the cursor; a container is
    // opened and pushed, a record is written through its ToJSON() object.
    void Value(char* p, const JSONNode* node, std::shared_ptr<JSONNode> hold, int32_t indent,
               bool indentMode) {
        switch (NodeAccess::KindOf(*node)) {
            case Kind::String:
                p = WriteQuoted(p, static_cast<const JSONString*>(node)->Text());
                break;
            case Kind::Number:
                p = JSONNumber::FormatText(p, static_cast<const JSONNumber*>(node)->Data());
                break;
            case Kind::Bool:
                p = Bool(p, static_cast<const JSONBool*>(node)->Data());
                break;
            case Kind::Null:
            case Kind::Lazy:
                p = Word(p, "null", 4);
                break;
            case Kind::Record: {
                Done(p);
                std::shared_ptr<JSONNode> object = static_cast<const JSONBasedClass*>(node)->ToJSON();
                p = Room(JSONNumber::kMaxText);
                if (!object) {
                    p = Word(p, "null", 4);
                    break;
                }
                const JSONNode* raw = object.get();
                Value(p, raw, std::move(object), indent, indentMode);
                return;
            }
            case Kind::Object:
            case Kind::Array: {
                bool isObject = NodeAccess::KindOf(*node) == Kind::Object;
                bool childIndentMode = indentMode && !NodeAccess::IsInlineText(*node);
                *p++ = isObject ? '{' : '[';
                Done(p);
                if (!isObject && !childIndentMode && FlatArray(static_cast<const JSONArray&>(*node))) return;
                stack.push_back(Frame{node, 0, indent, childIndentMode, isObject, true, std::move(hold)});
                return;
            }
        }
        Done(p);
    }

    // A compact array of in-place values only (the many small ones of a numeric document) is
    // written whole, after its opening bracket, without a frame of its own.
    bool FlatArray(const JSONArray& array) {
        size_t size = NodeAccess::ItemCount(array);
        if (const double* numbers = NodeAccess::Numbers(array)) {
            // Room for a run of numbers at a time, so a long list asks for no more than it writes.
            constexpr size_t kRun = 64;
            for (size_t i = 0; i < size;) {
                size_t stop = std::min(size, i + kRun);
                char* p = Room((stop - i) * (1 + JSONNumber::kMaxText));
                for (; i < stop; ++i) {
                    *p = ',';
                    p += i != 0;
                    p = JSONNumber::FormatText(p, numbers[i]);
                }
                Done(p);
            }
            char* p = Room(1);
            *p++ = ']';
            Done(p);
            return true;
        }
        for (size_t i = 0; i < size; ++i)
            if (!NodeAccess::Item(array, i).IsInline()) return false;
        for (size_t i = 0; i < size; ++i) {
            detail::SlotRef item = NodeAccess::Item(array, i);
            char* p = Room(1 + SlotRoom(item));
            *p = ',';
            p += i != 0;
            Done(Inline(p, item));
        }
        char* p = Room(1);
        *p++ = ']';
        Done(p);
        return true;
    }

    // The comma and, in mode Indent, the line break and indentation before a member or item.
    static char* Separator(char* p, Frame& frame, size_t spaces) {
        if (!frame.first) *p++ = ',';
        frame.first = false;
        if (frame.indentMode) {
            *p++ = '\n';
            std::memset(p, ' ', spaces);
            p += spaces;
        }
        return p;
    }

    template <class S>
    static char* Inline(char* p, const S& slot) {
        switch (slot.GetTag()) {
            case Slot::Tag::Bool:
                return Bool(p, slot.InlineBool());
            case Slot::Tag::Text:
                return WriteQuoted(p, slot.InlineText());
            default:
                return JSONNumber::FormatText(p, slot.InlineNumber());
        }
    }

    void Step() {
        Frame& frame = stack.back();
        int32_t childIndent = frame.indent + indentInc;
        size_t spaces = frame.indentMode ? static_cast<size_t>(std::max(childIndent, 0)) : 0;
        if (frame.isObject) {
            auto& object = static_cast<const JSONObject&>(*frame.node);
            size_t total = NodeAccess::MemberCount(object);
            while (frame.position < total) {
                const detail::Member& member = NodeAccess::MemberAt(object, frame.position++);
                if (!member.Empty()) return Child(frame, spaces, childIndent, &member, member.key.View());
            }
            return Close(frame);
        }
        auto& array = static_cast<const JSONArray&>(*frame.node);
        size_t size = NodeAccess::ItemCount(array);
        if (const double* numbers = NodeAccess::Numbers(array)) {
            for (; frame.position < size; ++frame.position) {
                char* p = Separator(Room(2 + spaces + JSONNumber::kMaxText), frame, spaces);
                Done(JSONNumber::FormatText(p, numbers[frame.position]));
            }
            return Close(frame);
        }
        // Runs of in-place values (most of a numeric document) are written in one go.
        for (; frame.position < size; ++frame.position) {
            detail::SlotRef item = NodeAccess::Item(array, frame.position);
            if (!item.IsInline()) {
                ++frame.position;
                return Child(frame, spaces, childIndent, &item, {});
            }
            char* p = Separator(Room(2 + spaces + SlotRoom(item)), frame, spaces);
            Done(Inline(p, item));
        }
        Close(frame);
    }

    void Close(Frame& frame) {
        {
            size_t closing = frame.indentMode ? static_cast<size_t>(std::max(frame.indent, 0)) : 0;
            char* p = Room(closing + 2);
            if (frame.indentMode) {
                *p++ = '\n';
                std::memset(p, ' ', closing);
                p += closing;
            }
            *p++ = frame.isObject ? '}' : ']';
            Done(p);
            stack.pop_back();
        }
    }

    // Writes one member (with its key) or item.
    template <class S>
    void Child(Frame& frame, size_t spaces, int32_t childIndent, const S* next,
               std::optional<std::string_view> key) {
        bool indentMode = frame.indentMode;
        char* p = Separator(Room(2 + spaces + (key ? QuotedRoom(key->size()) + 3 : 0) + SlotRoom(*next)),
                            frame, spaces);
        if (key) {
            p = WriteQuoted(p, *key);
            if (indentMode)
                p = Word(p, " : ", 3);
            else
                *p++ = ':';
        }
        if (next->IsInline())
            Done(Inline(p, *next));
        else
            Value(p, next->Node(), nullptr, childIndent, indentMode);  // may push: `frame` is not used after
    }

    std::string& out;
    size_t pos;
    int32_t indentInc;
    std::vector<Frame> stack;
};

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end && !kEscaped[static_cast<unsigned char>(*p)]) ++p;
        out.append(run, p);
        if (p == end) break;
        char escape[kEscapedRoom];
        out.append(escape, WriteEscape(escape, *p));
        ++p;
    }
}

void WriteNode(std::string& out, const JSONNode& node, int32_t indent, int32_t indentInc,
               JSON_TEXTMODE mode) {
    Writer(out, indentInc).Run(node, indent, mode == JSON_TEXTMODE::Indent);
}

}  // namespace detail

}  // namespace Pelnor::Libs::JSON

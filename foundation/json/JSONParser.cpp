#include <array>
#include <vector>

#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONNumber.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONString.h"
#include "foundation/json/JSONText.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Libs::JSON {

namespace {

using detail::Kind;
using detail::Slot;

enum CharClass : uint8_t { Plain, Structure, Skip };

// Outside quotes: what ends a run of token characters.
constexpr auto kOutside = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned char c : {'{', '}', '[', ']', ':', ',', '"', '\\'}) table[c] = Structure;
    for (unsigned char c : {'\n', '\r', ' ', '\t'}) table[c] = Skip;
    return table;
}();

// Inside quotes: what ends a run of copied characters.
constexpr auto kInside = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned char c : {'"', '\\', '\n', '\r'}) table[c] = 1;
    return table;
}();

bool IsWord(const std::string& token, const char* lower) {
    for (size_t i = 0; i < token.size(); ++i)
        if ((token[i] | 0x20) != lower[i]) return false;
    return lower[token.size()] == '\0';
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A token as a value: quoted runs give text; otherwise true/false (any case), null (no value),
// a number, or the word itself as text.
Slot TokenValue(const std::string& token, bool quoted) {
    if (!quoted) {
        if (token.size() == 4 && IsWord(token, "true")) return Slot::Bool(true);
        if (token.size() == 5 && IsWord(token, "false")) return Slot::Bool(false);
        if (token.size() == 4 && IsWord(token, "null")) return Slot();
        double number = 0;
        if (JSONNumber::TryParse(token, number)) return Slot::Number(number);
    }
    return Slot::Text(token);
}

class Parser {
public:
    explicit Parser(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    JSONNodePtr Run() {
        while (p < end) {
            if (quoted)
                Quoted();
            else
                Outside();
        }
        if (quoted) throw Platform::Exception("JSON Parse: Quotation marks seems to be messed up.");
        // Containers left open are returned as they are.
        for (size_t i = stack.size(); i-- > 0;) Flush(stack[i]);
        if (!stack.empty()) return JSONNodePtr(std::move(stack.back().node));
        return JSONNodePtr(std::move(lastClosed));
    }

private:
    struct Frame {
        std::shared_ptr<JSONNode> node;
        size_t base;  // the children wait on `items` or `members` from here until it closes
        bool isArray;
    };

    void Outside() {
        char c = *p;
        switch (kOutside[static_cast<unsigned char>(c)]) {
            case Plain: {
                const char* run = p;
                while (p < end && kOutside[static_cast<unsigned char>(*p)] == Plain) ++p;
                token.append(run, p);
                return;
            }
            case Skip:
                ++p;
                return;
            default:
                break;
        }
        ++p;
        switch (c) {
            case '{':
            case '[':
                Open(c == '[');
                break;
            case '}':
            case ']':
                Close();
                break;
            case ':':
                tokenName.swap(token);
                token.clear();
                quotedToken = false;
                break;
            case ',':
                if (!token.empty() || quotedToken) AddValue(TokenValue(token, quotedToken));
                tokenName.clear();
                token.clear();
                quotedToken = false;
                break;
            case '"':
                quoted = true;
                quotedToken = true;
                break;
            case '\\':
                if (p < end) ++p;  // outside quotes a backslash and the next character are skipped
                break;
        }
    }

    void Quoted() {
        const char* run = p;
        while (p < end && !kInside[static_cast<unsigned char>(*p)]) ++p;
        token.append(run, p);
        if (p == end) return;
        char c = *p++;
        if (c == '"') {
            quoted = false;
        } else if (c == '\\') {
            Escape();
        }  // line feeds and carriage returns are dropped, inside quotes too
    }

    void Escape() {
        if (p >= end) throw Platform::IndexOutOfRangeException();
        char c = *p++;
        switch (c) {
            case 't':
                token += '\t';
                break;
            case 'r':
                token += '\r';
                break;
            case 'n':
                token += '\n';
                break;
            case 'b':
                token += '\b';
                break;
            case 'f':
                token += '\f';
                break;
            case 'u': {
                uint32_t unit = HexUnit();
                if (unit >= 0xD800 && unit <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
                    // A high surrogate followed by a low one is one character in UTF-8.
                    const char* save = p;
                    p += 2;
                    uint32_t low = HexUnit();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        AppendUtf8(token, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                        break;
                    }
                    p = save;
                }
                // A lone surrogate has no UTF-8 form: it becomes the replacement character.
                AppendUtf8(token, (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit);
                break;
            }
            default:
                token += c;
                break;
        }
    }

    uint32_t HexUnit() {
        if (end - p < 4)
            throw Platform::ArgumentOutOfRangeException(
                "length", "Index and length must refer to a location within the string.");
        uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = Hex(p[i]);
            if (digit < 0) throw Platform::FormatException("Could not find any recognizable digits.");
            unit = unit * 16 + static_cast<uint32_t>(digit);
        }
        p += 4;
        return unit;
    }

    void Open(bool isArray) {
        std::shared_ptr<JSONNode> node;
        if (isArray)
            node = std::make_shared<JSONArray>();
        else
            node = std::make_shared<JSONObject>();
        if (!stack.empty() || lastClosed) Attach(Slot(node));
        stack.push_back(Frame{std::move(node), isArray ? items.size() : members.size(), isArray});
        tokenName.clear();
        token.clear();
    }

    void Close() {
        if (stack.empty()) throw Platform::Exception("JSON Parse: Too many closing brackets");
        if (!token.empty() || quotedToken) AddValue(TokenValue(token, quotedToken));
        Frame& top = stack.back();
        Flush(top);
        tokenName.clear();
        token.clear();
        quotedToken = false;
        if (stack.size() == 1) lastClosed = std::move(top.node);
        stack.pop_back();
    }

    // Gives a container its children, in one block sized once.
    void Flush(Frame& frame) {
        if (frame.isArray) {
            NodeAccess::Adopt(static_cast<JSONArray&>(*frame.node), items.data() + frame.base,
                              items.size() - frame.base);
            items.resize(frame.base);
        } else {
            NodeAccess::Adopt(static_cast<JSONObject&>(*frame.node), members.data() + frame.base,
                              members.size() - frame.base);
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(frame.base), members.end());
        }
    }

    void AddValue(Slot value) {
        if (stack.empty() && !lastClosed) throw Platform::NullReferenceException();
        Attach(std::move(value));
    }

    // Adds to the current container: `ctx.Add(tokenName, value)` with each kind's rules.
    void Attach(Slot value) {
        if (value.Empty()) return;
        JSONNode* ctx = stack.empty() ? lastClosed.get() : stack.back().node.get();
        if (NodeAccess::KindOf(*ctx) == Kind::Array) {
            if (!stack.empty())
                items.push_back(std::move(value));
            else
                NodeAccess::Push(static_cast<JSONArray&>(*ctx), std::move(value));
            return;
        }
        if (tokenName.empty()) return;
        if (value.IsInlineText() && value.InlineText().empty()) return;
        if (!stack.empty())
            members.emplace_back(tokenName, std::move(value));
        else
            NodeAccess::Put(static_cast<JSONObject&>(*ctx), tokenName, std::move(value));
        tokenName.clear();
    }

    const char* p;
    const char* end;
    std::vector<Frame> stack;
    std::vector<Slot> items;
    std::vector<detail::Member> members;
    std::shared_ptr<JSONNode> lastClosed;  // the current container once the stack is empty
    std::string token;
    std::string tokenName;
    bool quoted = false;
    bool quotedToken = false;
};

}  // namespace

JSONNodePtr JSONNode::Parse(std::string_view aJSON) {
    if (aJSON.empty()) return nullptr;
    if (aJSON.front() == '"' && aJSON.back() == '"') {
        if (aJSON.size() == 1)
            throw Platform::ArgumentOutOfRangeException("length", "Length cannot be less than zero.");
        aJSON = aJSON.substr(1, aJSON.size() - 2);
    }
    return Parser(aJSON).Run();
}

void JSONNode::ParseElement(JSONNode& ctx, const std::string& token, const std::string& tokenName,
                            bool quoted) {
    Slot value = TokenValue(token, quoted);
    if (value.Empty()) return;
    ctx.Add(tokenName, JSONNodePtr(value.Box()));
}

}  // namespace Pelnor::Libs::JSON

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

constexpr uint64_t kEightSpaces = 0x2020202020202020ull;

uint64_t Eight(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

// Whether every byte of `word` is one of "-./0123456789" (0x2D to 0x39), none of which ends a token.
bool AllNumberCharacters(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t below = (word - kOnes * 0x2D) & ~word & kHigh;           // some byte under 0x2D
    uint64_t above = ((word + kOnes * (127 - 0x39)) | word) & kHigh;  // some byte over 0x39
    return (below | above) == 0;
}

bool IsWord(std::string_view token, const char* lower) {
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
Slot TokenValue(std::string_view token, bool quoted) {
    if (!quoted) {
        if (token.size() == 4 && IsWord(token, "true")) return Slot::Bool(true);
        if (token.size() == 5 && IsWord(token, "false")) return Slot::Bool(false);
        if (token.size() == 4 && IsWord(token, "null")) return Slot();
        double number = 0;
        if (JSONNumber::TryParse(token, number)) return Slot::Number(number);
    }
    return Slot::Text(token);
}

// An open container. Its children wait on `items` or `members` from `base` until it closes;
// then it is made with room for exactly them and added to the container around it.
struct Frame {
    size_t base;
    bool isArray;
    bool attach;       // there was a container around it when it opened
    std::string name;  // the member name it goes under
};

// The parser's working lists, kept from one parse to the next on each thread: growing them anew
// for every document cost more than the document's own nodes.
struct Scratch {
    std::vector<Frame> stack;
    std::vector<Slot> items;
    std::vector<detail::Member> members;
    bool busy = false;

    // Empties the lists (releasing what a failed parse left on them) and gives back the room of
    // an uncommonly large document.
    void Reset() noexcept {
        stack.clear();
        items.clear();
        members.clear();
        constexpr size_t kKeep = 1 << 14;
        if (items.capacity() > kKeep) std::vector<Slot>().swap(items);
        if (members.capacity() > kKeep) std::vector<detail::Member>().swap(members);
        if (stack.capacity() > kKeep) std::vector<Frame>().swap(stack);
    }
};

thread_local Scratch threadScratch;

class Parser {
public:
    // `scratch` is the thread's own lists, or lists of this parse's own when those are in use.
    Parser(std::string_view text, Scratch& scratch)
        : arena(text.size()),
          p(text.data()),
          end(text.data() + text.size()),
          scratch(scratch),
          stack(scratch.stack),
          items(scratch.items),
          members(scratch.members) {
        scratch.busy = true;
    }
    ~Parser() {
        scratch.Reset();
        scratch.busy = false;
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    JSONNodePtr Run() {
        while (p < end) {
            if (quoted)
                Quoted();
            else
                Outside();
        }
        if (quoted) throw Platform::Exception("JSON Parse: Quotation marks seems to be messed up.");
        // The innermost container left open is the result, as it is (nothing outside it is
        // reachable from it).
        if (!stack.empty()) return JSONNodePtr(Build(stack.back()));
        return JSONNodePtr(std::move(lastClosed));
    }

private:
    void Outside() {
        char c = *p;
        switch (kOutside[static_cast<unsigned char>(c)]) {
            case Plain: {
                const char* run = p;
                // Number tokens (the bulk of a numeric document) eight characters at a time.
                while (end - p >= 8 && AllNumberCharacters(Eight(p))) p += 8;
                while (p < end && kOutside[static_cast<unsigned char>(*p)] == Plain) ++p;
                Append(run, p);
                return;
            }
            case Skip:  // a run of blanks (the indentation of a formatted document) at once
                ++p;
                // Indentation is mostly spaces: eight at a time, then blanks of any kind one by one.
                while (end - p >= 8 && Eight(p) == kEightSpaces) p += 8;
                while (p < end && kOutside[static_cast<unsigned char>(*p)] == Skip) ++p;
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
                if (inView) {
                    tokenName = view;
                } else {
                    nameBuffer.swap(token);
                    tokenName = nameBuffer;
                }
                ClearToken();
                quotedToken = false;
                break;
            case ',':
                if (!TokenEmpty() || quotedToken) AddValue(PendingValue());
                tokenName = {};
                ClearToken();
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
        Append(run, p);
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
        Materialize();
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
        stack.push_back(Frame{isArray ? items.size() : members.size(), isArray, !stack.empty() || lastClosed,
                              std::string(tokenName)});
        tokenName = {};
        ClearToken();
    }

    void Close() {
        if (stack.empty()) throw Platform::Exception("JSON Parse: Too many closing brackets");
        if (!TokenEmpty() || quotedToken) AddValue(PendingValue());
        std::shared_ptr<JSONNode> node = Build(stack.back());
        bool attach = stack.back().attach;
        std::string name = std::move(stack.back().name);
        stack.pop_back();
        tokenName = {};
        ClearToken();
        quotedToken = false;
        // A container is added where it opened: to the one around it, or (at the top level) to
        // the container closed last.
        if (attach) Attach(Slot(node), name);
        if (stack.empty()) lastClosed = std::move(node);
    }

    // Makes a frame's container with its children, in room sized once.
    std::shared_ptr<JSONNode> Build(Frame& frame) {
        if (frame.isArray) {
            size_t n = items.size() - frame.base;
            const Slot* first = items.data() + frame.base;
            bool numbers =
                n > 0 && std::all_of(first, first + n, [](const Slot& s) { return s.IsInlineNumber(); });
            std::shared_ptr<JSONNode> node = NodeAccess::NewArray(n, numbers, arena);
            NodeAccess::Adopt(static_cast<JSONArray&>(*node), items.data() + frame.base, n);
            items.resize(frame.base);
            return node;
        }
        size_t n = members.size() - frame.base;
        std::shared_ptr<JSONNode> node = NodeAccess::NewObject(n, arena);
        NodeAccess::Adopt(static_cast<JSONObject&>(*node), members.data() + frame.base, n);
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(frame.base), members.end());
        return node;
    }

    // The finished token as a value. A plain number straight from the text (most tokens of a
    // numeric document) skips the word checks; anything else goes the long way.
    Slot PendingValue() {
        double number;
        if (inView && !quotedToken && JSONNumber::TryParsePlain(view, number)) return Slot::Number(number);
        return TokenValue(Token(), quotedToken);
    }

    void AddValue(Slot value) {
        if (stack.empty() && !lastClosed) throw Platform::NullReferenceException();
        Attach(std::move(value), tokenName);
    }

    // Adds to the current container: `ctx.Add(name, value)` with each kind's rules.
    void Attach(Slot value, std::string_view name) {
        if (value.Empty()) return;
        bool toArray = stack.empty() ? NodeAccess::KindOf(*lastClosed) == Kind::Array : stack.back().isArray;
        if (toArray) {
            if (!stack.empty())
                items.push_back(std::move(value));
            else
                NodeAccess::Push(static_cast<JSONArray&>(*lastClosed), std::move(value));
            return;
        }
        if (name.empty()) return;
        if (value.IsInlineText() && value.InlineText().empty()) return;
        if (!stack.empty())
            members.emplace_back(name, std::move(value));
        else
            NodeAccess::Put(static_cast<JSONObject&>(*lastClosed), name, std::move(value));
    }

    detail::NodeArena arena;
    const char* p;
    const char* end;
    Scratch& scratch;
    std::vector<Frame>& stack;
    std::vector<Slot>& items;
    std::vector<detail::Member>& members;
    std::shared_ptr<JSONNode> lastClosed;  // the current container once the stack is empty
    // The token: a stretch of the text itself while it is one (most are), else built in `token`.
    void Append(const char* from, const char* to) {
        if (!inView && token.empty()) {
            view = std::string_view(from, static_cast<size_t>(to - from));
            inView = true;
            return;
        }
        Materialize();
        token.append(from, to);
    }
    void Materialize() {
        if (!inView) return;
        token.assign(view);
        inView = false;
    }
    bool TokenEmpty() const { return inView ? view.empty() : token.empty(); }
    std::string_view Token() const { return inView ? view : std::string_view(token); }
    void ClearToken() {
        token.clear();
        inView = false;
    }

    std::string token;
    std::string_view view;
    bool inView = false;
    std::string_view tokenName;  // the text itself or `nameBuffer`
    std::string nameBuffer;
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
    if (threadScratch.busy) {
        Scratch own;
        return Parser(aJSON, own).Run();
    }
    return Parser(aJSON, threadScratch).Run();
}

void JSONNode::ParseElement(JSONNode& ctx, const std::string& token, const std::string& tokenName,
                            bool quoted) {
    Slot value = TokenValue(token, quoted);
    if (value.Empty()) return;
    ctx.Add(tokenName, JSONNodePtr(value.Box()));
}

}  // namespace Pelnor::Libs::JSON

// foundation/json/JSONText.h
// Internal to the JSON model: the text writer and the escaping it uses. Both write straight into
// the caller's string and keep no shared state, so trees can be written on several threads at once.
#pragma once
#include <string>
#include <string_view>

#include "foundation/json/JSONNode.h"
#include "foundation/json/JSONSlot.h"

namespace Pelnor::Libs::JSON::detail {

// Appends the text with \b \t \n \f \r \" \\ escaped and the other control characters as \u00XX;
// everything else is copied as it is.
void AppendEscaped(std::string& out, std::string_view text);
// Writes a node (and everything below it) without recursion.
void WriteNode(std::string& out, const JSONNode& node, int32_t indent, int32_t indentInc, JSON_TEXTMODE mode);

}  // namespace Pelnor::Libs::JSON::detail

namespace Pelnor::Libs::JSON {

// The parser's and writer's way into the containers' storage.
struct NodeAccess {
    static detail::Kind KindOf(const JSONNode& node) { return node.kind; }
    static bool IsInlineText(const JSONNode& node) { return node.inlineText; }
    // Containers as the parser makes them, with room for `n` children in the node itself; a
    // number list (`numbers`: the children are all inline numbers) takes 8 bytes a child.
    static std::shared_ptr<JSONNode> NewObject(size_t n, detail::NodeArena& arena);
    static std::shared_ptr<JSONNode> NewArray(size_t n, bool numbers, detail::NodeArena& arena);
    static void Push(JSONArray& array, detail::Slot value);
    static void Adopt(JSONArray& array, detail::Slot* slots, size_t n);
    static void Put(JSONObject& object, std::string_view key, detail::Slot value);
    static void Adopt(JSONObject& object, detail::Member* members, size_t n);
    static size_t ItemCount(const JSONArray& array);
    // A number list's doubles, or null for an array of items.
    static const double* Numbers(const JSONArray& array);
    static detail::SlotRef Item(const JSONArray& array, size_t i);  // not for a number list
    static size_t MemberCount(const JSONObject& object);            // including freed places
    static const detail::Member& MemberAt(const JSONObject& object, size_t position);
};

}  // namespace Pelnor::Libs::JSON

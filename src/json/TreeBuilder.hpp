#pragma once
// The tree builder, written once over any token source: the reader's own tokenizer
// (StreamTokens) or the tokens lexed in pieces (PieceTokens). A source hands out tokens
// (token, tokenQuick after a name or value, where a colon or comma mostly follows at once), the
// last value's text in the arena (valueStart, valueLength), the id of the member name just taken
// (memberName), and may take plain members and elements a run at a time (takeMembers,
// takeElements; a source without such runs returns last).
#include <cstdint>

#include "json/JNode.hpp"
#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

// The builder's appends, shared with the sources that take runs of members themselves.
namespace treebuild {

inline ListId newList(JDocument& d, int32_t line) { return d.lists.add(JNodeList{0, 0, line, false}); }

inline void link(JNodeList& list, JNode* last, NodeId id) {
  if (last) {
    last->next = id;
  } else {
    list.first = id;
  }
  list.last = id;
}

// Appends to a list whose last node is last (null when empty); returns the new node.
inline JNode* appendNode(JDocument& d, JNodeList& list, JNode* last, const JNode& node) {
  NodeId id;
  JNode& added = d.nodes.push(node, id);
  link(list, last, id);
  return &added;
}

// The same for a node whose value is the arena's text at start, built in
// place (a copy of a node just filled in would wait for its stores); null when the arena has
// outgrown the offsets.
inline JNode* appendText(JDocument& d, JNodeList& list, JNode* last, uint32_t name, size_t start, size_t length,
                         int32_t line) {
  if (d.text.size() > UINT32_MAX || length > JNode::kMaxLength) return nullptr;
  NodeId id;
  JNode& added = d.nodes.emplace(id, name, static_cast<uint32_t>(start), static_cast<uint32_t>(length), NodeId{0}, line);
  link(list, last, id);
  return &added;
}

// A member named nameId joins the members of list. Lists opened after this one lie inside it,
// so a newer mark means the name may repeat.
inline void noteMemberName(JDocument& d, JNodeList& members, ListId list, uint32_t nameId) {
  if (d.nameLastList[nameId] >= list) {
    members.namesMayRepeat = true;
  } else {
    d.nameLastList[nameId] = list;
  }
}

}  // namespace treebuild

template <typename Tokens>
class TreeBuilder {
 public:
  // Deeper input is refused rather than allowed to exhaust the stack.
  static constexpr int kMaxNesting = 1000;

  TreeBuilder(ParseState& state, Tokens& tokens) : st_(state), tokens_(tokens) {}

  // Fills the member list of a node; called after the '{' was read.
  void parseObject(JNode& node, int depth) {
    if (node.members()) fatalError("Internal Import Level error");
    if (depth > kMaxNesting) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Nesting too deep");
    JDocument& d = st_.doc;
    const ListId list = treebuild::newList(d, st_.line);
    node.setMembers(list);
    JNodeList& members = d.lists[list];  // pool addresses are stable
    JNode* last = nullptr;
    uint32_t previousName = 0;
    last = tokens_.takeMembers(members, list, last, previousName);
    Token t = tokens_.token(true);
    if (st_.status) return;
    for (;;) {
      if (t == TCloseBrace) return;
      if (t != TValue) {
        st_.setStatus(ParseStatus::UnexpectedToken);
        return;
      }
      const uint32_t nameId = tokens_.memberName(previousName);
      previousName = nameId;
      treebuild::noteMemberName(d, members, list, nameId);
      t = tokens_.tokenQuick();
      if (st_.status) return;
      if (t != TColon) {
        st_.setStatus(ParseStatus::ColonMissing);
        return;
      }
      t = tokens_.token();
      if (st_.status) return;
      if (t == TValue) {
        last = treebuild::appendText(d, members, last, nameId, tokens_.valueStart(), tokens_.valueLength(), st_.line);
        if (!last) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
      } else {
        JNode member;
        member.name = nameId;
        const bool rootWatched = depth == 1 && st_.watcher;
        if (rootWatched && t == TOpenBracket && !st_.listWatched && d.names.text(nameId) == st_.watchedList) {
          st_.listWatched = watchElements_ = true;
        }
        if (!parseValue(t, member, depth)) return;
        member.line = st_.line;
        last = treebuild::appendNode(d, members, last, member);
        if (rootWatched) st_.watcher->rootMember(members.last, d.names);
      }
      t = tokens_.tokenQuick();
      if (st_.status) return;
      if (t == TComma) {
        last = tokens_.takeMembers(members, list, last, previousName);
        t = tokens_.token(true);
        if (st_.status) return;
        continue;
      }
      if (t == TCloseBrace) return;
      st_.syntaxFatal(ParseStatus::UnexpectedToken, "List not properly terminated");
    }
  }

  // Fills the element list of a node; called after the '[' was read.
  void parseArray(JNode& node, int depth) {
    if (node.elements()) fatalError("Internal Import Level error");
    if (depth > kMaxNesting) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Nesting too deep");
    JDocument& d = st_.doc;
    const ListId list = treebuild::newList(d, st_.line);
    node.setElements(list);
    JNodeList& elements = d.lists[list];
    const bool watched = watchElements_;
    watchElements_ = false;
    JNode* last = tokens_.takeElements(elements, nullptr);
    Token t = tokens_.token();
    if (st_.status) return;
    for (;;) {
      if (t == TCloseBracket) return;
      if (t == TValue) {
        last = treebuild::appendText(d, elements, last, 0, tokens_.valueStart(), tokens_.valueLength(), st_.line);
        if (!last) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
      } else {
        JNode element;
        if (!parseValue(t, element, depth)) return;
        element.line = st_.line;
        last = treebuild::appendNode(d, elements, last, element);
        if (watched) st_.watcher->element(elements.last, d.names);
      }
      t = tokens_.tokenQuick();
      if (st_.status) return;
      if (t == TComma) {
        last = tokens_.takeElements(elements, last);
        t = tokens_.token();
        if (st_.status) return;
        continue;
      }
      if (t == TCloseBracket) return;
      st_.syntaxFatal(ParseStatus::UnexpectedToken, "Array not properly terminated");
    }
  }

 private:
  // A value that is no text: an object or an array goes into node's lists; any other token
  // counts as the value and leaves it empty.
  bool parseValue(Token t, JNode& node, int depth) {
    if (t == TOpenBrace) {
      parseObject(node, depth + 1);
    } else if (t == TOpenBracket) {
      parseArray(node, depth + 1);
    }
    return st_.status == 0;
  }

  ParseState& st_;
  Tokens& tokens_;
  bool watchElements_ = false;  // for the array about to be parsed
};

}  // namespace zorv

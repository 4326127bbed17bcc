#pragma once
// The tree builder, written once over any token source: the reader's own (StreamTokens) or the
// tokens lexed in pieces side by side (LexedTokens), both from the one lexer. A source hands out
// tokens one by one (token), the last value's text in the arena (valueStart, valueLength), the id
// of the member name just taken (memberName), and the runs: most members are a name with its
// colon and a plain value with its comma, and most elements a plain value with its comma, which
// the builder takes a run at a time (memberRun, nextMember and endMembers; the same for
// elements), each value with the line feeds before its end that are not counted yet.
#include <cstdint>

#include "json/JNode.hpp"
#include "json/Lexer.hpp"
#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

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
    last = takeMembers(members, list, last, previousName);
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
      t = tokens_.token();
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
      t = tokens_.token();
      if (st_.status) return;
      if (t == TComma) {
        last = takeMembers(members, list, last, previousName);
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
    JNode* last = takeElements(elements, nullptr);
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
      t = tokens_.token();
      if (st_.status) return;
      if (t == TComma) {
        last = takeElements(elements, last);
        t = tokens_.token();
        if (st_.status) return;
        continue;
      }
      if (t == TCloseBracket) return;
      st_.syntaxFatal(ParseStatus::UnexpectedToken, "Array not properly terminated");
    }
  }

 private:
  // The run of members that are a name with its colon and a plain value with its comma.
  JNode* takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
    // In locals: the texts are written through a char pointer, after which whatever is reached
    // through members would be loaded again, a chain of loads before each node's stores.
    ParseState& st = st_;
    JDocument& d = st.doc;
    ChunkPool<JNode>& nodes = d.nodes;
    auto run = tokens_.memberRun(previousName);
    RunValue value;
    while (tokens_.nextMember(run, value)) {
      if (value.lines) st.countLines(value.lines);
      treebuild::noteMemberName(d, members, list, value.name);
      last = appendPlain(nodes, members, last, value, st.line);
    }
    tokens_.endMembers(run, previousName);
    return last;
  }

  // The run of elements that are a plain value with its comma.
  JNode* takeElements(JNodeList& elements, JNode* last) {
    ParseState& st = st_;
    ChunkPool<JNode>& nodes = st.doc.nodes;
    auto run = tokens_.elementRun();
    RunValue value;
    while (tokens_.nextElement(run, value)) {
      if (value.lines) st.countLines(value.lines);
      last = appendPlain(nodes, elements, last, value, st.line);
    }
    tokens_.endElements(run);
    return last;
  }

  // A run's value: its text lies where a node can point (the sources stop an input that would
  // outgrow that before they lex it).
  static JNode* appendPlain(ChunkPool<JNode>& nodes, JNodeList& list, JNode* last, const RunValue& value,
                            int32_t line) {
    NodeId id;
    JNode& added = nodes.emplace(id, value.name, value.text, value.length, NodeId{0}, line);
    treebuild::link(list, last, id);
    return &added;
  }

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

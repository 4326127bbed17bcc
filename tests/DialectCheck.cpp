/*
 * Checks a text by recursive descent in one pass, without building a tree. run() asks value() for
 * one value and then requires the end of the text; value() looks at the next byte and hands over
 * to string(), number() or word(), or calls itself for the members of objects and arrays. All of
 * them share pos_, the offset of the next unread byte, and stop at the first failure, whose
 * message is kept in error_.
 */
#include "DialectCheck.hpp"

#include <cctype>
#include <vector>

namespace zorv::test {

namespace {

class Checker {
 public:
  explicit Checker(std::string_view t) : t_(t) {}

  bool run(std::string* why) {
    // White space after the root value is accepted; anything else there fails without a message of
    // its own, which is why an empty error_ means trailing bytes.
    bool ok = value(false, 0) && (skipWs(), pos_ == t_.size());
    if (ok) return true;
    if (why) *why = error_.empty() ? "trailing bytes at offset " + std::to_string(pos_) : error_;
    return false;
  }

 private:
  // Returns false so that callers can return its result directly. An earlier message is kept,
  // since it is nearest to the cause.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at offset " + std::to_string(pos_);
    return false;
  }
  void skipWs() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
  }
  // A miss leaves the byte unread, but white space before it stays skipped.
  bool eat(char c) {
    skipWs();
    if (pos_ < t_.size() && t_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool string() {
    if (!eat('"')) return fail("expected a string");
    while (pos_ < t_.size()) {
      auto c = static_cast<unsigned char>(t_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return fail("control character in a string");
      if (c == '\\') {
        // A backslash as the last byte ends in the message for an unterminated string.
        if (pos_ >= t_.size()) break;
        char e = t_[pos_++];
        if (e == 'u') {
          for (int i = 0; i < 4; ++i) {
            if (pos_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[pos_++]))) return fail("bad \\u escape");
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return fail("bad escape");
        }
      }
    }
    return fail("unterminated string");
  }
  // Expects pos_ on a minus sign or a digit, as value() makes sure.
  bool number() {
    size_t start = pos_;
    if (t_[pos_] == '-') ++pos_;
    if (pos_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[pos_]))) return fail("bad number");
    // A leading zero stands alone: in {"a":01} the number ends after 0, and the 1 then fails where
    // the object expects a comma or a brace.
    if (t_[pos_] == '0') {
      ++pos_;
    } else {
      while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) ++pos_;
    }
    if (pos_ < t_.size() && t_[pos_] == '.') {
      ++pos_;
      if (pos_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[pos_]))) return fail("bad fraction");
      while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) ++pos_;
    }
    if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
      if (pos_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[pos_]))) return fail("bad exponent");
      while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) ++pos_;
    }
    return pos_ > start;
  }
  bool word(bool bareAllowed) {
    size_t start = pos_;
    while (pos_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '_')) ++pos_;
    std::string_view w = t_.substr(start, pos_ - start);
    if (w == "true" || w == "false" || w == "null") return true;
    if (bareAllowed && !w.empty() && std::isalpha(static_cast<unsigned char>(w[0]))) return true;
    // Going back makes the message give the offset where the word starts. An empty word comes here
    // too, as for the bracket in [1,].
    pos_ = start;
    return fail("bare word outside an array");
  }
  bool value(bool inArray, int depth) {
    // The root has depth 0, so values down to depth 200 pass; the limit bounds the recursion.
    if (depth > 200) return fail("nesting too deep");
    skipWs();
    if (pos_ >= t_.size()) return fail("unexpected end");
    char c = t_[pos_];
    if (c == '{') {
      ++pos_;
      // The empty object is settled first, because the loop wants a member after the opening brace
      // and after each comma, and so refuses a trailing comma.
      if (eat('}')) return true;
      do {
        if (!string()) return false;
        if (!eat(':')) return fail("expected ':'");
        if (!value(false, depth + 1)) return false;
      } while (eat(','));
      return eat('}') || fail("expected ',' or '}'");
    }
    if (c == '[') {
      ++pos_;
      if (eat(']')) return true;
      do {
        if (!value(true, depth + 1)) return false;
      } while (eat(','));
      return eat(']') || fail("expected ',' or ']'");
    }
    if (c == '"') return string();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
    // Whatever starts no other kind of value ends here; only a direct array element may be a bare
    // name.
    return word(inArray);
  }

  std::string_view t_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace

bool isTargetDialect(std::string_view text, std::string* why) { return Checker(text).run(why); }

}  // namespace zorv::test

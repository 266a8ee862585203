/*
 * Parses a JSON text into a JsonValue tree with a recursive-descent Reader that walks one
 * string_view with a single position. Document parses one value and allows only whitespace after
 * it. Each failure stores a message in error_, which Document reports with the offset where
 * parsing stopped. Value dispatches on the first character to Object, Array, String, the three
 * literals or Number, and passes a depth that caps nesting at kMaxDepth. String escapes are
 * decoded to UTF-8, joining surrogate pairs. The JsonValue factories set the type tag and the one
 * payload of that type.
 */
#include "Json.h"

#include <charconv>
#include <cstdint>

namespace zep::sim {

namespace {

// Scenario files are small; deeper nesting than this is a broken file, not a scenario.
constexpr int kMaxDepth = 64;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Document(JsonValue& out, std::string& error) {
    // When text follows a good value, out already holds that value yet the call returns false.
    if (!Value(out, 0)) {
      // The offset is where parsing stopped. For "[1,]" the element after the comma starts at ']',
      // Number consumes nothing, and the error reads "bad number at offset 3".
      error = error_ + " at offset " + std::to_string(pos_);
      return false;
    }
    Space();
    if (pos_ != text_.size()) {
      error = "unexpected text after the value at offset " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  // These are JSON's only four whitespace characters; any other byte ends the run.
  void Space() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool Fail(const char* message) {
    error_ = message;
    return false;
  }
  bool Literal(std::string_view word) {
    // substr stops at the end of the text, so a truncated "tru" simply fails to match.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    // The top value is depth 0 and each container adds one for its elements, so an element at
    // depth 65 is refused.
    if (depth > kMaxDepth) return Fail("nesting too deep");
    Space();
    if (pos_ >= text_.size()) return Fail("value expected");
    char c = text_[pos_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      std::string s;
      if (!String(s)) return false;
      out = JsonValue::MakeString(std::move(s));
      return true;
    }
    if (Literal("true")) {
      out = JsonValue::MakeBool(true);
      return true;
    }
    if (Literal("false")) {
      out = JsonValue::MakeBool(false);
      return true;
    }
    if (Literal("null")) {
      out = JsonValue::MakeNull();
      return true;
    }
    // Any other first character lands here and is reported as "bad number".
    return Number(out);
  }

  bool Number(JsonValue& out) {
    std::size_t start = pos_;
    // Scans over every number-like character, then requires from_chars to use them all. "1-2"
    // scans three characters, from_chars stops after "1", and the end check fails.
    while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
    double d = 0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, d);
    if (start == pos_ || ec != std::errc() || end != text_.data() + pos_) return Fail("bad number");
    out = JsonValue::MakeNumber(d);
    return true;
  }

  static void AppendUtf8(std::string& s, std::uint32_t cp) {
    // Standard UTF-8 by code-point range. U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool Hex4(std::uint32_t& value) {
    if (pos_ + 4 > text_.size()) return Fail("short \\u escape");
    // Exactly four hex digits are required. "12G4" stops at G, and the end check rejects it.
    auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
    if (ec != std::errc() || end != text_.data() + pos_ + 4) return Fail("bad \\u escape");
    pos_ += 4;
    return true;
  }

  bool String(std::string& s) {
    // Callers call String only with the position on a quote.
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      // Raw control bytes are refused, while bytes from 0x80 up are copied unchanged, so UTF-8
      // already in the file passes through.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        s += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as an unterminated string.
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            std::uint32_t low = 0;
            if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000) return Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            // A low surrogate with no high one before it is refused.
            return Fail("bad surrogate pair");
          }
          AppendUtf8(s, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool Array(JsonValue& out, int depth) {
    ++pos_;
    std::vector<JsonValue> items;
    Space();
    // The closing bracket is checked before the loop, so "[]" parses no element while "[1,]" still
    // fails on its missing element.
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      out = JsonValue::MakeArray(std::move(items));
      return true;
    }
    while (true) {
      JsonValue v;
      if (!Value(v, depth + 1)) return false;
      items.push_back(std::move(v));
      Space();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        out = JsonValue::MakeArray(std::move(items));
        return true;
      }
      return Fail("\",\" or \"]\" expected");
    }
  }

  bool Object(JsonValue& out, int depth) {
    ++pos_;
    std::map<std::string, JsonValue> members;
    Space();
    // As in Array, "{}" returns before any member name is required.
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      out = JsonValue::MakeObject(std::move(members));
      return true;
    }
    while (true) {
      Space();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("member name expected");
      std::string key;
      if (!String(key)) return false;
      Space();
      if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("\":\" expected");
      ++pos_;
      JsonValue v;
      if (!Value(v, depth + 1)) return false;
      // A duplicate key replaces the earlier value; the last one wins.
      members[key] = std::move(v);
      Space();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        out = JsonValue::MakeObject(std::move(members));
        return true;
      }
      return Fail("\",\" or \"}\" expected");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

const JsonValue* JsonValue::Find(const std::string& key) const {
  // Only object_ is searched. Values built by the other factories leave it empty, so Find on them
  // returns null.
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &it->second;
}

JsonValue JsonValue::MakeBool(bool b) {
  JsonValue v;
  v.type_ = Type::Bool;
  v.bool_ = b;
  return v;
}
JsonValue JsonValue::MakeNumber(double d) {
  JsonValue v;
  v.type_ = Type::Number;
  v.number_ = d;
  return v;
}
JsonValue JsonValue::MakeString(std::string s) {
  JsonValue v;
  v.type_ = Type::String;
  v.string_ = std::move(s);
  return v;
}
JsonValue JsonValue::MakeArray(std::vector<JsonValue> a) {
  JsonValue v;
  v.type_ = Type::Array;
  v.array_ = std::move(a);
  return v;
}
JsonValue JsonValue::MakeObject(std::map<std::string, JsonValue> o) {
  JsonValue v;
  v.type_ = Type::Object;
  v.object_ = std::move(o);
  return v;
}

bool ParseJson(std::string_view text, JsonValue& out, std::string& error) {
  // A new Reader for each call starts with position zero and no error.
  return Reader(text).Document(out, error);
}

}  // namespace zep::sim

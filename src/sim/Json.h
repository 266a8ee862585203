/*
 * Declares a tree of parsed JSON values and the parser that builds it. A JsonValue carries a type
 * tag plus separate storage for each kind; the accessors never check the tag, so callers test
 * isObject() and the others first. Objects map keys to child values, and Find looks one member up.
 */
#pragma once
// A small JSON reader for scenario files (objects, arrays, strings, numbers, true/false/null).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zep::sim {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type() const { return type_; }
  bool isObject() const { return type_ == Type::Object; }
  bool isArray() const { return type_ == Type::Array; }
  bool isString() const { return type_ == Type::String; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isBool() const { return type_ == Type::Bool; }

  bool boolean() const { return bool_; }
  // Every JSON number is held as a double, integers included, so whole numbers beyond 2^53 lose
  // precision.
  double number() const { return number_; }
  const std::string& string() const { return string_; }
  const std::vector<JsonValue>& array() const { return array_; }
  // Kept in a std::map, so members iterate in sorted key order, not in the order the file lists
  // them.
  const std::map<std::string, JsonValue>& object() const { return object_; }
  // The member, or nullptr.
  const JsonValue* Find(const std::string& key) const;

  static JsonValue MakeNull() { return JsonValue(); }
  static JsonValue MakeBool(bool b);
  static JsonValue MakeNumber(double d);
  static JsonValue MakeString(std::string s);
  static JsonValue MakeArray(std::vector<JsonValue> a);
  static JsonValue MakeObject(std::map<std::string, JsonValue> o);

 private:
  // Null by default, so a default-constructed value, which is what MakeNull returns, is null with
  // false, zero and empty storage.
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> array_;
  std::map<std::string, JsonValue> object_;
};

// False with a message naming the offset of the fault.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);

}  // namespace zep::sim

/*
 * Turns the "fields" list into a tree of member names. Each path is split on dots and walked from
 * the root, adding missing children, and a node left without children keeps its member whole.
 */
#include "api/fields.hpp"

#include "api/request.hpp"
#include "engine/error.hpp"

namespace hoshido::api {

engine::FieldNode fieldsOf(const Json& fields) {
  const auto malformed = [&] {
    return EngineError("fields は \"bundle.meishiki\" のような項目の経路の一覧です: " + shown(fields));
  };
  if (!fields.is_array() || fields.empty()) throw malformed();
  engine::FieldNode root;
  for (const Json& field : fields) {
    if (!field.is_string()) throw malformed();
    // Splits on every dot: "a.b" gives ["a", "b"]; an empty segment, as in "a..b", ".a" or "",
    // throws.
    const std::vector<std::string> names = [&] {
      std::vector<std::string> list;
      const std::string& path = field.get_ref<const std::string&>();
      for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        list.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (list.back().empty()) throw malformed();
        if (dot == std::string::npos) return list;
        start = dot + 1;
      }
    }();
    engine::FieldNode* node = &root;
    for (std::size_t i = 0; i < names.size(); ++i) {
      engine::FieldNode* next = node->child(names[i]);
      if (next == nullptr) {
        next = &node->children.emplace_back(engine::FieldNode{names[i], {}});
      } else if (next->children.empty()) {
        break;  // an earlier path keeps this member whole
      }
      if (i + 1 == names.size()) {
        // A path ending here widens the member to whole: "a.b" then "a" drops the child b, so a is
        // kept entire.
        next->children.clear();  // this path keeps it whole
        break;
      }
      node = next;
    }
  }
  return root;
}

}  // namespace hoshido::api

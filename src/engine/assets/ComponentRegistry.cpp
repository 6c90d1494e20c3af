/*
 * Keeps two tables, from name to type and factory and from type to name, that Add fills together.
 * Create, Has and IsType look up by name, while NameOf goes the other way.
 */
#include "engine/assets/ComponentRegistry.hpp"

#include <cstdio>
#include <map>

#include "engine/core/Component.hpp"

namespace engine {

namespace {
struct Entry {
  std::type_index type;
  ComponentRegistry::Factory make;
};
struct State {
  std::map<std::string, Entry> byName;
  std::map<std::type_index, std::string> nameOfType;  // first name wins
};
// Built on first use, so it is ready however early a registration runs.
State& S() {
  static State s;
  return s;
}
}  // namespace

void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory make) {
  auto& s = S();
  if (auto it = s.byName.find(name); it != s.byName.end()) {
    if (it->second.type == type) return;
    std::fprintf(stderr, "component type '%s' registered again for another class; the later one wins\n",
                 name.c_str());
    it->second = Entry{type, std::move(make)};
  } else {
    s.byName.emplace(name, Entry{type, std::move(make)});
  }
  // Does not replace an existing entry: a type added as "A" and then as "B" can be created under
  // both names, but NameOf gives "A".
  s.nameOfType.emplace(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto& s = S();
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second.make();
}

bool ComponentRegistry::Has(const std::string& name) { return S().byName.count(name) != 0; }

// Compares the object's own class, so one derived from the registered type does not match.
bool ComponentRegistry::IsType(const Component& c, const std::string& name) {
  auto& s = S();
  auto it = s.byName.find(name);
  return it != s.byName.end() && it->second.type == std::type_index(typeid(c));
}

std::string ComponentRegistry::NameOf(const Component& c) {
  auto& s = S();
  auto it = s.nameOfType.find(std::type_index(typeid(c)));
  return it == s.nameOfType.end() ? std::string(c.TypeName()) : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, entry] : S().byName) out.push_back(name);
  return out;
}

void ComponentRegistry::Clear() {
  // Both tables go together, or NameOf would still give names that Create no longer knows.
  S().byName.clear();
  S().nameOfType.clear();
}

}  // namespace engine

#pragma once
// The screen templates of the UI root, built in code (one look for every screen, from UiKit).
// Each template's name is its root object's name and the name the registry looks up.
namespace game {

/// Registers every screen template with engine::Templates (again: harmless).
void RegisterScreenTemplates();

}  // namespace game

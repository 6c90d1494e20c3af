#pragma once
// Registers the render module's component types with the asset loader.
namespace app {
void RegisterRenderComponents();
}

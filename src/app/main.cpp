/*
 * Starts the app, through WebMain in the web build and directly elsewhere, where its result is the
 * exit code.
 */
#include "app/lib/App.hpp"
#include "app/lib/WebLoop.hpp"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  return app::WebMain(argc, argv);
#else
  app::AppOptions options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  app::App game(std::move(options));
  return game.Run();
#endif
}

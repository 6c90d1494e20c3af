#include "app/lib/App.hpp"

int main(int argc, char** argv) {
  app::AppOptions options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  app::App game(std::move(options));
  return game.Run();
}

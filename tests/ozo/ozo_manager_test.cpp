// What the manager works out without a window: where the mouse is put back when a handler lets it go.
#include "ozo/ozo_manager.h"

#include <gtest/gtest.h>

#include <utility>

namespace ozo {
namespace {

TEST(ЦентрОкна, ПоловиныУсекаютсяКНулю) {
  struct Случай {
    std::int32_t ширина, высота;
    std::pair<int, int> центр;
  };
  for (const Случай& с : {Случай{800, 600, {400, 300}}, Случай{801, 601, {400, 300}}, Случай{1, 1, {0, 0}},
                          Случай{0, 0, {0, 0}}, Случай{-3, 7, {-1, 3}}}) {
    EXPECT_EQ(ozo_manager::центр_окна(с.ширина, с.высота), с.центр) << с.ширина << " × " << с.высота;
  }
}

}  // namespace
}  // namespace ozo

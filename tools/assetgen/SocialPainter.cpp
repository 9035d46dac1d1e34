#include "SocialPainter.hpp"

#include <array>

namespace tools::assetgen {

namespace {

struct Look {
  unsigned background, skin, hair, shirt;
  bool longHair;
};

constexpr std::array<Look, SocialPainter::kAvatars> kLooks{{
    {0x3B7DD8, 0xF1C9A5, 0x5A3A22, 0xD84B3B, true},
    {0x2E9E5B, 0xD9A57E, 0x1E1A18, 0x2F4E8C, false},
    {0xE0A030, 0xF6D7BC, 0xB5542A, 0x6A3FA0, true},
    {0x8A4FBF, 0xA8764F, 0x2A1E14, 0x2E8C7A, false},
}};

Canvas face(const Look& look, int size) {
  const auto S = static_cast<float>(size);
  Canvas c(size, size, Color::rgb(look.background));
  c.shade([&](float, float y, Color current) { return current.scaled(1.08f - 0.22f * y / S); });
  if (look.longHair) c.fillRoundedRect(S * 0.25f, S * 0.22f, S * 0.5f, S * 0.55f, S * 0.2f, Color::rgb(look.hair));
  c.fillCircle(S * 0.5f, S * 1.02f, S * 0.4f, Color::rgb(look.shirt));
  c.fillRoundedRect(S * 0.43f, S * 0.52f, S * 0.14f, S * 0.16f, 4, Color::rgb(look.skin).scaled(0.92f));
  c.fillCircle(S * 0.5f, S * 0.42f, S * 0.2f, Color::rgb(look.skin));
  c.fillRoundedRect(S * 0.3f, S * 0.2f, S * 0.4f, S * 0.14f, S * 0.07f, Color::rgb(look.hair));
  c.fillCircle(S * 0.43f, S * 0.43f, S * 0.026f, Color::rgb(0x2A2024));
  c.fillCircle(S * 0.57f, S * 0.43f, S * 0.026f, Color::rgb(0x2A2024));
  c.line(S * 0.44f, S * 0.52f, S * 0.56f, S * 0.52f, S * 0.022f, Color::rgb(0x9A4A4A));
  return c;
}

}  // namespace

Canvas SocialPainter::avatar(int member, int size) {
  return face(kLooks[static_cast<std::size_t>(member - 1) % kLooks.size()], size);
}

Canvas SocialPainter::silhouette(int size) {
  const auto S = static_cast<float>(size);
  Canvas c(size, size, Color::rgb(0xC9CED6));
  c.fillCircle(S * 0.5f, S * 0.4f, S * 0.2f, Color::rgb(0xF4F5F7));
  c.fillCircle(S * 0.5f, S * 1.02f, S * 0.4f, Color::rgb(0xF4F5F7));
  return c;
}

}  // namespace tools::assetgen

// Draws at build time what an artist would have drawn for the game: the card faces and back, the
// stage backgrounds, the stage ranking's pictures and the sound effects, into the application folder's assets/.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "AlertPainter.hpp"
#include "BarPainter.hpp"
#include "BonusPainter.hpp"
#include "CardPainter.hpp"
#include "ContainerPainter.hpp"
#include "DailyBonusPainter.hpp"
#include "HudPainter.hpp"
#include "MiniGamePainter.hpp"
#include "PrizePainter.hpp"
#include "RankingPainter.hpp"
#include "SocialPainter.hpp"
#include "SoundSynth.hpp"
#include "StagePainter.hpp"
#include "Text.hpp"

namespace fs = std::filesystem;
using namespace tools::assetgen;

namespace {

struct Options {
  fs::path out;
  fs::path stamp;
  std::string fonts = "/usr/share/fonts/truetype/dejavu";
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view key = argv[i];
    if (key == "--out")
      options.out = argv[i + 1];
    else if (key == "--stamp")
      options.stamp = argv[i + 1];
    else if (key == "--fonts")
      options.fonts = argv[i + 1];
    else
      return false;
  }
  return !options.out.empty() && argc % 2 == 1;
}

bool fail(const std::string& what) {
  std::cerr << "assetgen: " << what << "\n";
  return false;
}

bool paintCards(Text& text, const fs::path& folder) {
  fs::create_directories(folder);
  CardPainter painter(text);
  for (int code = 0; code < 52; ++code) {
    const auto file = folder / (std::to_string(code) + ".png");
    if (!painter.face(code).savePng(file.string()))
      return fail("cannot write " + file.string() + ": " + IMG_GetError());
  }
  const auto back = folder / "back.png";
  if (!painter.back().savePng(back.string())) return fail("cannot write " + back.string());
  return true;
}

bool paintPrizes(const fs::path& folder) {
  fs::create_directories(folder);
  PrizePainter painter;
  auto save = [&](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    return canvas.savePng(file.string()) || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  if (!save(painter.coin(), "coin.png") || !save(painter.rays(), "rays.png")) return false;
  for (int level = 0; level < PrizePainter::kLevels; ++level)
    if (!save(painter.badge(level), "prize" + std::to_string(level) + ".png")) return false;
  return true;
}

/** Saves every picture of a painter that names its own files. */
template <typename Painter>
bool paintNamed(Text& text, const fs::path& folder) {
  fs::create_directories(folder);
  Painter painter(text);
  for (const auto& [name, picture] : painter.paintAll()) {
    const auto file = folder / name;
    if (!picture.savePng(file.string())) return fail("cannot write " + file.string() + ": " + IMG_GetError());
  }
  return true;
}

bool paintStages(const fs::path& folder) {
  fs::create_directories(folder);
  StagePainter painter;
  for (int id = 1; id <= StagePainter::kStages; ++id) {
    const auto file = folder / ("stage" + std::to_string(id) + ".jpg");
    if (!painter.paint(id).saveJpg(file.string(), 90))
      return fail("cannot write " + file.string() + ": " + IMG_GetError());
  }
  return true;
}

bool paintRanking(const fs::path& folder) {
  fs::create_directories(folder);
  RankingPainter painter;
  const std::pair<const char*, Canvas> pictures[] = {{"window.png", painter.window()},
                                                     {"slot.png", painter.slot()},
                                                     {"profile.png", painter.defaultProfile()},
                                                     {"invite.png", painter.invite()}};
  for (const auto& [name, picture] : pictures) {
    const auto file = folder / name;
    if (!picture.savePng(file.string())) return fail("cannot write " + file.string() + ": " + IMG_GetError());
  }
  return true;
}

bool paintSocial(const fs::path& folder) {
  fs::create_directories(folder);
  SocialPainter painter;
  const auto save = [&folder](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    return canvas.savePng(file.string()) || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  for (int member = 1; member <= SocialPainter::kAvatars; ++member) {
    const std::string name = "avatar" + std::to_string(member);
    if (!save(painter.avatar(member), name + ".png") ||
        !save(painter.avatar(member, SocialPainter::kSmallSize), name + "_small.png"))
      return false;
  }
  return save(painter.silhouette(), "silhouette.png") &&
         save(painter.silhouette(SocialPainter::kSmallSize), "silhouette_small.png");
}

bool synthesizeSounds(const fs::path& folder) {
  fs::create_directories(folder);
  SoundSynth synth;
  for (const auto& name : SoundSynth::names()) {
    const auto file = folder / (name + ".wav");
    if (!SoundSynth::writeWav(file.string(), synth.synthesize(name))) return fail("cannot write " + file.string());
  }
  return true;
}

template <typename Save>
bool paintCoinPiles(ContainerPainter& painter, const Save& save) {
  for (int coins = 1; coins <= 5; ++coins)
    if (!save(painter.coinPile(coins), "shop_coins" + std::to_string(coins) + ".png")) return false;
  return true;
}

bool paintContainer(Text& text, const fs::path& folder) {
  fs::create_directories(folder);
  ContainerPainter painter(text);
  const auto save = [&folder](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    const bool saved = name.ends_with(".jpg") ? canvas.saveJpg(file.string(), 90) : canvas.savePng(file.string());
    return saved || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  return save(painter.loadBackground(), "load_background.jpg") &&
         save(painter.preloaderText("Loading..."), "preloader_en.png") &&
         save(painter.preloaderText("Cargando..."), "preloader_es.png") &&
         save(painter.loginPanel(), "login_panel.png") && save(painter.alertPanel(), "alert_panel.png") &&
         save(painter.alertIcon("info"), "icon_info.png") && save(painter.alertIcon("success"), "icon_success.png") &&
         save(painter.alertIcon("lock"), "icon_lock.png") && save(painter.shopPanel(600, 470), "shop_panel.png") &&
         save(painter.shopPanel(860, 470), "shop_panel_phone.png") &&
         save(painter.shopPanel(520, 380), "shop_panel_small.png") && paintCoinPiles(painter, save);
}

bool paintHud(Text& text, const fs::path& folder) {
  fs::create_directories(folder);
  HudPainter painter(text);
  const auto save = [&folder](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    const bool saved = name.ends_with(".jpg") ? canvas.saveJpg(file.string(), 90) : canvas.savePng(file.string());
    return saved || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  for (int zone = 1; zone <= HudPainter::kZones; ++zone)
    if (!save(painter.zoneBackdrop(zone, ""), "zone" + std::to_string(zone) + ".png")) return false;
  return save(painter.lobbyBackground(), "lobby_background.jpg") && save(painter.stageFrame(), "stage_frame.png") &&
         save(painter.lock(), "lock.png") && save(painter.arrow(false), "arrow.png") &&
         save(painter.arrow(true), "arrow_lit.png") && save(painter.topBar(), "top_bar.png") &&
         save(painter.coin(), "coin.png") && save(painter.backButton(false), "back.png") &&
         save(painter.backButton(true), "back_lit.png") && save(painter.tutorialBubble(), "tutorial_bubble.png") &&
         save(painter.miniSlot(), "mini_slot.png");
}

bool paintAlerts(Text& text, const fs::path& folder) {
  fs::create_directories(folder / "notifications");
  AlertPainter painter(text);
  const auto save = [&folder](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    return canvas.savePng(file.string()) || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  struct Headline {
    const char* lang;
    const char* shop[2];
    const char* rank[2];
  };
  const Headline headlines[] = {
      {"en", {"Chip sale!", "Twice the credits in every pack"}, {"Top players", "See who leads this week"}},
      {"es",
       {"\u00A1Oferta de fichas!", "El doble de cr\u00E9ditos en cada pack"},
       {"Mejores jugadores", "Mira qui\u00E9n lidera esta semana"}},
      {"pt",
       {"Promo\u00E7\u00E3o de fichas!", "O dobro de cr\u00E9ditos em cada pacote"},
       {"Melhores jogadores", "Veja quem lidera esta semana"}},
      {"fr",
       {"Jetons en promo !", "Deux fois plus de cr\u00E9dits par pack"},
       {"Meilleurs joueurs", "Qui m\u00E8ne cette semaine ?"}},
      {"de", {"Chip-Angebot!", "Doppelte Credits in jedem Paket"}, {"Top-Spieler", "Wer f\u00FChrt diese Woche?"}},
  };
  for (const auto& h : headlines) {
    const std::string lang = h.lang;
    if (!save(painter.notification("shop", h.shop[0], h.shop[1]), "notifications/shop_" + lang + ".png") ||
        !save(painter.notification("rank", h.rank[0], h.rank[1]), "notifications/rank_" + lang + ".png"))
      return false;
  }
  return save(painter.toastPanel(560, 120), "toast_panel.png") &&
         save(painter.windowPanel(640, 440, Color::rgb(0x3A0A14), Color::rgb(0x12030A)), "window_panel.png") &&
         save(painter.windowPanel(640, 440, Color::rgb(0x1B2F8A), Color::rgb(0x070C2A)), "social_panel.png") &&
         save(painter.star(true, 64), "star_on.png") && save(painter.star(false, 64), "star_off.png") &&
         save(painter.star(true, 40), "star_small.png") && save(painter.levelBadge(), "level_badge.png") &&
         save(painter.cardsIcon(), "cards_icon.png") && save(painter.coinsIcon(), "coins_icon.png") &&
         save(painter.chip(), "chip.png") && save(painter.socialMark(), "social_mark.png");
}

bool paintBar(Text& text, const fs::path& folder) {
  fs::create_directories(folder);
  BarPainter painter(text);
  const auto save = [&folder](const Canvas& canvas, const std::string& name) {
    const auto file = folder / name;
    return canvas.savePng(file.string()) || fail("cannot write " + file.string() + ": " + IMG_GetError());
  };
  for (const char* icon : {"help", "soundOn", "soundOff", "socialOn", "socialOff", "socialIdle"})
    if (!save(painter.menuIcon(icon), std::string("icon_") + icon + ".png")) return false;
  for (int kind = 1; kind <= BarPainter::kKinds; ++kind)
    if (!save(painter.kindIcon(kind), "kind" + std::to_string(kind) + ".png")) return false;
  return save(painter.bottomBar(), "bottom_bar.png") && save(painter.menuButton(false), "menu.png") &&
         save(painter.menuButton(true), "menu_lit.png") && save(painter.menuPanel(), "menu_panel.png") &&
         save(painter.stripBoard(), "strip.png") && save(painter.rankingWindow(), "ranking_window.png") &&
         save(painter.podium(), "podium.png");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: assetgen --out ASSETS_DIR [--stamp FILE] [--fonts DIR]\n";
    return 2;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  bool ok = false;
  {
    Text text(options.fonts);
    if (!text.ready()) {
      fail(std::string("no text rendering: ") + SDL_GetError());
    } else if (text.inkSize("DejaVuSans", 20, "A").first == 0) {
      fail("no DejaVu fonts in " + options.fonts);
    } else {
      std::error_code ec;
      ok = paintCards(text, options.out / "cards" / "default") && paintStages(options.out / "machines") &&
           paintPrizes(options.out / "prizes") && paintRanking(options.out / "ranking") &&
           synthesizeSounds(options.out / "sounds") && paintContainer(text, options.out / "container") &&
           paintNamed<MiniGamePainter>(text, options.out / "minigame") && paintHud(text, options.out / "hud") &&
           paintSocial(options.out / "social") && paintAlerts(text, options.out / "alerts") &&
           paintNamed<BonusPainter>(text, options.out / "bonus") && paintBar(text, options.out / "hud" / "bar") &&
           paintNamed<DailyBonusPainter>(text, options.out / "dailybonus");
    }
  }
  IMG_Quit();
  SDL_Quit();
  if (!ok) return 1;
  if (!options.stamp.empty()) std::ofstream(options.stamp) << "generated\n";
  return 0;
}

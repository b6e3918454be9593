#pragma once
// The screen size in twips, the clock and the program folder: read from the
// machine in the program, set by tests.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace plat {

inline constexpr int kTwipsPerPixel = 15; // 96 dpi

struct ScreenTwips {
    int width = 0;
    int height = 0;
};

ScreenTwips screenTwips();
void setScreenProvider(std::function<ScreenTwips()> provider);
void setScreenTwips(std::optional<ScreenTwips> fixed); // tests: a fixed size

QDateTime now();
void setClock(std::optional<QDateTime> fixed);         // tests: a fixed moment

// The folder that holds the program, without trailing separator.
QString programFolder();
void setProgramFolder(std::optional<QString> folder);  // tests: a temporary folder

} // namespace plat

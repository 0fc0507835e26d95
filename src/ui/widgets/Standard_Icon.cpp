#include "Standard_Icon.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace vo {

namespace {

struct Icon_Cache {
    QPointer<QStyle> Style;
    QHash<int, QIcon> Icons;
};

Icon_Cache& Cache() {
    static Icon_Cache Shared;
    return Shared;
}

// The pictures go with the application, not with the static data that outlives it.
void Drop_Icons() {
    Cache().Icons.clear();
}

// Without an icon theme of the desktop's, the style looks for each of its icons file by file in
// the fallback theme's folders, which hold programs' own icons and never the style's: its own
// pictures are taken in the end, after some hundred lookups on every first opening of a window.
// Only the resources are searched then, which hold no theme either.
void Skip_Fallback_Icon_Theme() {
    const QString Theme = QIcon::themeName();
    if (Theme.isEmpty() || Theme == QLatin1String("hicolor"))
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")}); // an empty list means Qt's own
}

} // namespace

QIcon Standard_Icon(QStyle::StandardPixmap Which) {
    Icon_Cache& Shared = Cache();
    QStyle* const Style = QApplication::style();
    if (Shared.Style != Style) {
        Shared.Icons.clear();
        Shared.Style = Style;
    }
    const auto Found = Shared.Icons.constFind(Which);
    if (Found != Shared.Icons.constEnd())
        return *Found;
    // Each application object that fills the cache empties it when it ends.
    if (Shared.Icons.isEmpty()) {
        qAddPostRoutine(&Drop_Icons);
        Skip_Fallback_Icon_Theme();
    }
    return *Shared.Icons.insert(Which, Style->standardIcon(Which));
}

} // namespace vo

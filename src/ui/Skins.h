#pragma once

#include <QString>
#include <QStringList>

namespace kivu {

// The program's eight skins, drawn with Qt's Fusion style and a palette each.
// Skinning off ("SkinAktif" other than "1") means the platform's own style and palette.
QStringList SkinNames();
QString DefaultSkinName(); // "WLM (internal)"
// Applies the skin to the whole application; an unknown name falls back to the default skin.
void ApplySkin(const QString& name, bool active);
QString CurrentSkinName();
// True while a skin is applied (windows then keep the skin's background instead of their design colour).
bool SkinActive();

} // namespace kivu

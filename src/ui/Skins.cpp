/*
 * Switches the whole application between the platform's look and a fixed set of colour schemes.
 * ApplySkin resolves the name, remembers it with the on/off state, then sets a style and a palette
 * built by paletteOf from the table. The first call must come before other code changes the style,
 * because that is when the platform's style name is noted for switching back.
 */
#include "ui/Skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace kivu {

namespace {

QString currentName = DefaultSkinName();
bool active = false;
QString platformStyle; // the style the application started with

// One row of the skin table; paletteOf spreads these six colours over the palette's roles.
struct Colours {
    const char* name;
    QColor window, base, button, text, highlight, highlightedText;
};

// The order matters: SkinNames lists the skins in it, and coloursOf falls back to index 2, which
// has to stay the skin that DefaultSkinName names.
const Colours skins[] = {
    {"BluePlastic (internal)", QColor(0xcf, 0xe0, 0xf7), QColor(0xff, 0xff, 0xff), QColor(0xb8, 0xd0, 0xf0),
     QColor(0x10, 0x20, 0x40), QColor(0x2a, 0x62, 0xc9), QColor(0xff, 0xff, 0xff)},
    {"Wood (internal)", QColor(0xe8, 0xd5, 0xb5), QColor(0xfb, 0xf5, 0xea), QColor(0xd2, 0xb4, 0x8c),
     QColor(0x3b, 0x2a, 0x1a), QColor(0x8b, 0x5a, 0x2b), QColor(0xff, 0xff, 0xff)},
    {"WLM (internal)", QColor(0xee, 0xf3, 0xfa), QColor(0xff, 0xff, 0xff), QColor(0xdf, 0xe8, 0xf5),
     QColor(0x1e, 0x2a, 0x3a), QColor(0x3a, 0x7b, 0xd5), QColor(0xff, 0xff, 0xff)},
    {"Android OS (internal)", QColor(0x2b, 0x2b, 0x2b), QColor(0x1e, 0x1e, 0x1e), QColor(0x3c, 0x3c, 0x3c),
     QColor(0xe0, 0xe0, 0xe0), QColor(0xa4, 0xc6, 0x39), QColor(0x10, 0x10, 0x10)},
    {"Black Box (internal)", QColor(0x1a, 0x1a, 0x1a), QColor(0x0d, 0x0d, 0x0d), QColor(0x2a, 0x2a, 0x2a),
     QColor(0xf0, 0xf0, 0xf0), QColor(0x55, 0x55, 0x55), QColor(0xff, 0xff, 0xff)},
    {"DarkGlass (internal)", QColor(0x2e, 0x34, 0x40), QColor(0x3b, 0x42, 0x52), QColor(0x43, 0x4c, 0x5e),
     QColor(0xec, 0xef, 0xf4), QColor(0x5e, 0x81, 0xac), QColor(0xff, 0xff, 0xff)},
    {"Steam2 (internal)", QColor(0x4c, 0x58, 0x44), QColor(0x3e, 0x46, 0x37), QColor(0x5a, 0x6a, 0x50),
     QColor(0xdf, 0xe3, 0xd8), QColor(0x95, 0x88, 0x31), QColor(0xff, 0xff, 0xff)},
    {"UnderWater (internal)", QColor(0x1f, 0x4e, 0x5f), QColor(0x17, 0x3f, 0x4d), QColor(0x2a, 0x63, 0x77),
     QColor(0xe0, 0xf7, 0xfa), QColor(0x26, 0xa6, 0x9a), QColor(0xff, 0xff, 0xff)},
};

const Colours& coloursOf(const QString& name) {
    for (const Colours& c : skins)
        if (name == QLatin1String(c.name))
            return c;
    return skins[2];
}

QPalette paletteOf(const Colours& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.window);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    // Qt reads a factor below 100 the other way round, so lighter(70) darkens. Placeholder text
    // thus moves towards the middle from either side: light text is dimmed, while a dark text of
    // brightness 58 rises to about 145.
    p.setColor(QPalette::PlaceholderText, c.text.lighter(c.text.lightness() > 128 ? 70 : 250));
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    // The disabled colours come after the general ones, since setColor without a group writes all
    // groups and would overwrite them. A light grey of 240 becomes 150; dark text is brightened,
    // as darker(60) lightens.
    p.setColor(QPalette::Disabled, QPalette::Text, c.text.darker(c.text.lightness() > 128 ? 160 : 60));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.text.darker(c.text.lightness() > 128 ? 160 : 60));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.text.darker(c.text.lightness() > 128 ? 160 : 60));
    return p;
}

} // namespace

QStringList SkinNames() {
    QStringList names;
    for (const Colours& c : skins)
        names << QLatin1String(c.name);
    return names;
}

QString DefaultSkinName() {
    return QStringLiteral("WLM (internal)");
}

void ApplySkin(const QString& name, bool on) {
    // Noted once, before Fusion is set; noted on a later call it would be Fusion itself, and
    // switching off could not bring the platform's style back.
    if (platformStyle.isEmpty() && QApplication::style())
        platformStyle = QApplication::style()->name();
    // The name is kept even when skinning is off, so CurrentSkinName still tells the choice while
    // SkinActive is false.
    currentName = SkinNames().contains(name) ? name : DefaultSkinName();
    active = on;
    if (on) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(paletteOf(coloursOf(currentName)));
    } else {
        if (QStyle* s = QStyleFactory::create(platformStyle.isEmpty() ? QString("Fusion") : platformStyle))
            QApplication::setStyle(s);
        // Read after setStyle, so the palette belongs to the style now in force.
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
}

QString CurrentSkinName() {
    return currentName;
}

bool SkinActive() {
    return active;
}

} // namespace kivu

#pragma once
// Access keys for the pop-up menus, whose captions are plain texts that their handlers match: each caption
// takes the first of its letters or digits that no caption above it in the menu has taken, so that a key
// pressed in the open menu chooses one item.

#include <QString>
#include <QStringList>

namespace AccessKeys {

/// The captions with their access keys marked ("&Copy", "&Paste", "C&lear"); "-" (a separator) and a
/// caption without a free letter stay as they are.
QStringList marked(const QStringList& captions);

/// A menu item's text as its menu shows it: without the access key's mark.
QString shown(const QString& text);

} // namespace AccessKeys

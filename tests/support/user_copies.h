#pragma once
// Names a user may give the copies they keep in the data folder: the start-up clean-up must leave every one
// of them, whatever it looks like.

#include <QStringList>

namespace TestSupport {

inline const QStringList kUserCopyNames = {
    "Memory.txt.june24", "Memory.txt.copy01",     "Settings.txt.AbCdEf",      ".keep01", ".2024v1", ".MyCopy",
    ".BackUp",           "Memory.txt.bad.Old123", "PaperData.txt.bak.AbCdEf",
};

} // namespace TestSupport

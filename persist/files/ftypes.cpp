/*
 * Each function builds its record on the first call and returns a reference to that same constant
 * from then on, so callers can hold it without copying. The braces fill FileType's fields by
 * position.
 */
#include "persist/files/ftypes.h"

namespace Ftypes {

const FileType& Text() {
    static const FileType type{
        QStringLiteral("Text"), QStringLiteral(".txt"), QStringLiteral("Text (*.txt *.TXT)"), {}, {}};
    return type;
}

const FileType& MemType() {
    static const FileType type{
        QStringLiteral("Memory"), QStringLiteral(".t3k"), QStringLiteral("Memory (*.t3k *.T3K)"), {}, {}};
    return type;
}

const FileType& ProgramType() {
    static const FileType type{QStringLiteral("Program"), QStringLiteral(".txt"),
                               QStringLiteral("Program (*.txt *.TXT)"), QStringLiteral("Import Program"),
                               QStringLiteral("Export Program")};
    return type;
}

} // namespace Ftypes

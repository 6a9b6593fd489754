#include "panels/one_line_text.h"

namespace Panels {

QString oneLineText(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u' ';
    return text;
}

} // namespace Panels

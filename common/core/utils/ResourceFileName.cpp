#include "common/core/utils/ResourceFileName.h"

namespace tanvex::common::utils {

QString resourceFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            out += QChar(u'a' + (u - u'a' + 11) % 26);
        } else if (u >= u'A' && u <= u'Z') {
            out += QChar(u'A' + (u - u'A' + 7) % 26);
        } else if (u >= u'0' && u <= u'9') {
            out += QChar(u'0' + (u - u'0' + 3) % 10);
        } else if (u == u'-') {
            out += QChar(u'-');
        } else {
            out += QChar(u'_');
        }
    }
    return out;
}

} // namespace tanvex::common::utils

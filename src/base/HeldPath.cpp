/*
 * Keeps an O_PATH descriptor from constructor to destructor on Linux and turns its /proc path back
 * into the user's name in messages.
 */
#include "base/HeldPath.h"

#include <QDir>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

HeldPath::HeldPath(const SystemPath &path) : m_name(path), m_path(path.text())
{
#ifdef Q_OS_LINUX
    if (path.isText() || path.isEmpty())
        return;
    m_fd = ::open(path.bytes().constData(), O_PATH | O_CLOEXEC);
    if (m_fd >= 0)
        m_path = u"/proc/self/fd/%1"_s.arg(m_fd);
#endif
}

HeldPath::~HeldPath()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

QString HeldPath::named(QString message) const
{
    // Without a descriptor, path() is the name's own text and needs no replacing.
    if (m_fd < 0)
        return message;
    return message.replace(QDir::toNativeSeparators(m_path), m_name.shown());
}

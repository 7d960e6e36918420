#pragma once

#include "base/SystemPath.h"

#include <QString>

// A file or folder opened by the exact bytes of its name and reached, while this object lives,
// under a text path that Qt's file classes and SQLite can carry (/proc/self/fd/N on Linux).
// Where the name is text already, or cannot be opened, the name's own text is used, so a
// missing file stays missing for the code that reports it.
class HeldPath
{
public:
    explicit HeldPath(const SystemPath &path);
    ~HeldPath();
    HeldPath(const HeldPath &) = delete;
    HeldPath &operator=(const HeldPath &) = delete;

    // The path to work with.
    QString path() const { return m_path; }
    // A message about path() as the user named it.
    QString named(QString message) const;

private:
    SystemPath m_name;
    QString m_path;
    int m_fd = -1;
};

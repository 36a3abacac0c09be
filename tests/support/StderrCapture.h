/*
 * Points the standard error descriptor at a file in a temporary directory, so writes that bypass
 * stdio are caught as well. Text ends the capture before it reads the file.
 */
#pragma once

#include <unistd.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// What the process writes to its standard error while this lives.
class StderrCapture {
public:
    StderrCapture() : m_file(m_dir.filePath(QStringLiteral("stderr"))) {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        std::FILE* f = std::fopen(m_file.toLocal8Bit().constData(), "w");
        dup2(fileno(f), STDERR_FILENO);
        std::fclose(f);
    }
    ~StderrCapture() { Restore(); }
    QString Text() {
        Restore();
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : "?";
    }

private:
    void Restore() {
        // Makes a second call harmless, as when the destructor follows Text.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    // Declared before m_file, whose initializer needs the directory.
    QTemporaryDir m_dir;
    QString m_file;
    int m_saved = -1;
};

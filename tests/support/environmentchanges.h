#pragma once
// Environment variables changed for the life of an object: when it goes,
// each is put back as it was (set to its old value, or unset), the last
// changed first.

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class EnvironmentChanges {
public:
    EnvironmentChanges() = default;
    ~EnvironmentChanges()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    EnvironmentChanges(const EnvironmentChanges&) = delete;
    EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;

    // Sets the variable; an empty value unsets it.
    void Set(const char* name, const QByteArray& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    struct Saved {
        const char* name;
        bool had;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

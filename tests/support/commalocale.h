#pragma once
// Puts the process into a locale that writes decimals with a comma
// (de_DE.UTF-8) for the life of the object, as a desktop session with
// LC_ALL or LANG so set would. When the system does not have the locale it
// is generated with localedef into the test's temporary folder. Active()
// tells whether the switch worked; Reason() says why not.

#include <clocale>
#include <cstdlib>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        if (TrySet())
            return;
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/comma-locales";
        const std::string command = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                    "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            m_reason = "localedef could not generate de_DE.UTF-8";
            return;
        }
        setenv("LOCPATH", dir.c_str(), 1);
        m_setLocPath = true;
        if (!TrySet())
            m_reason = "de_DE.UTF-8 generated but not accepted by setlocale";
    }
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        if (m_setLocPath)
            unsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return m_active; }
    const std::string& Reason() const { return m_reason; }

private:
    bool TrySet()
    {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return false;
        m_active = std::localeconv()->decimal_point[0] == ',';
        if (!m_active)
            std::setlocale(LC_ALL, m_saved.c_str());
        return m_active;
    }

    std::string m_saved;
    std::string m_reason;
    bool m_active = false;
    bool m_setLocPath = false;
};

// Skips the test with the reason when the locale could not be set.
#define REQUIRE_COMMA_LOCALE(locale) \
    if (!(locale).Active())          \
    GTEST_SKIP() << (locale).Reason()

#pragma once
// Loads Qt's own Chinese translations, so the standard buttons and dialogs
// read 是/否/取消/确定. Answers whether a translation was installed.

class QCoreApplication;

bool LoadQtTranslations(QCoreApplication& app);

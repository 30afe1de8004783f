// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelvora {

class DocControl;

// Lists the named layout templates; saves the current layout under a new or
// an existing name, makes a template the current layout, deletes templates.
class frmLoadSaveLayout : public QDialog
{
    Q_OBJECT

public:
    explicit frmLoadSaveLayout(DocControl &host, QWidget *parent = nullptr);

    // Whether the current layout was replaced by a template.
    bool loaded() const { return m_loaded; }

private:
    void newName();
    void save();
    void load();
    void remove();
    void setNaming(bool naming);
    QString selectedName() const;
    // The rows that name the same template as name: the store ignores case.
    QList<QListWidgetItem *> sameName(const QString &name) const;

    DocControl &m_host;
    QLineEdit *m_name = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_close = nullptr;
    bool m_loaded = false;
};

} // namespace kelvora

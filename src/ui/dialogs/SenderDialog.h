#pragma once

#include "app/EditorLayout.h"
#include "store/DataStore.h"
#include "store/SenderRecord.h"

#include <QDialog>

class AppFolders;
class PostalCodeBoxes;
class PostalCodeGuide;
class QLabel;
class QLineEdit;
class QPushButton;
class StoredChoiceBox;

// The sender editor: adds, changes or deletes one of the user's own senders. The caller hands
// over the sender ID (empty for a new one) through the first status-bar panel; every showing
// loads the dialog from it. The edition decides which boxes show; hidden boxes still load and
// save, so their values survive. A failed save keeps the dialog open with what was typed.
class SenderDialog : public QDialog
{
    Q_OBJECT

public:
    SenderDialog(const AppFolders &folders, PostalCodeGuide *guide, QWidget *parent = nullptr);

    void setSenderId(const QString &senderId);
    QString senderId() const;
    // Empties every box and loads the sender of the first panel (nothing for an empty ID).
    void dataRead();

    SenderRecord fields() const;
    void setFields(const SenderRecord &record);

    // The buttons' work (also for tests). saveClicked is true when the dialog closed.
    bool saveClicked();
    void deleteClicked();
    void openGuide();

signals:
    void senderSaved(const QString &senderId);
    void senderDeleted(const QString &senderId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    DataStore m_store;
    EditorLayout m_layout;
    PostalCodeGuide *m_guide;
    PostalCodeBoxes *m_postal = nullptr;
    QLabel *m_idPanel = nullptr;
    QLabel *m_heading = nullptr;
    QLineEdit *m_name = nullptr, *m_zip1 = nullptr, *m_zip2 = nullptr;
    StoredChoiceBox *m_area = nullptr;
    QLineEdit *m_city = nullptr, *m_location = nullptr, *m_building = nullptr;
    QLineEdit *m_tel[3] = {};
    QLineEdit *m_account[3] = {};
    QPushButton *m_saveButton = nullptr, *m_deleteButton = nullptr, *m_cancelButton = nullptr;
    QPushButton *m_guideButton = nullptr;
};

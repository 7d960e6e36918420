#pragma once

#include <QDialog>

// The product information dialog: product, edition, version and the libraries it runs on.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(int editionCode, QWidget *parent = nullptr);
};

#pragma once

#include "base/Edition.h"

#include <QDialog>

// The product information dialog: product, edition, version and the libraries it runs on.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(EditionCode editionCode, QWidget *parent = nullptr);
};

#pragma once

#include <QDialog>

// The product information dialog: product, edition, version and the libraries it runs on.
class TFversionInfo : public QDialog
{
    Q_OBJECT

public:
    TFversionInfo(int editionCode, QWidget *parent = nullptr);
};

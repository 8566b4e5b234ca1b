#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>
#include <optional>

#include "analysis/study/studyanalysis.h"
#include "data/commands/recordchange.h"
#include "data/study/study.h"
#include "ui/summary/summarycontent.h"

// The study window's table: one row per tissue of a study and the figures of its analysis. The
// model holds the study value and re-runs the analysis after every edit, so the figures always
// follow the study. MRL and tmax are edited in their cells; a refused edit changes nothing and
// is reported through `refused` (the window shows it), never through a message box of its own.
namespace dalcor {

class StudyTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        TissueName,
        Mrl,
        Tmax,
        Shape,
        WithdrawalTime,
        WithdrawalPeriod,
        ExactTime,
        ExactPeriod,
        // The four tests, one column each: the exact p-value and a mark, kept (✓) or rejected
        // (✗) at the 5 % level; the verdict in words is the cell's tooltip.
        LackOfFit,
        Cochran,
        Bartlett,
        ShapiroWilk,
        Reason,
        ResultsWindow,
        ColumnCount
    };

    explicit StudyTableModel(QObject* parent = nullptr);

    void set_study(study::Study study);
    const study::Study& study() const { return study_; }
    const study::StudyAnalysis& analysis() const { return analysis_; }
    bool has_study() const { return !study_.tissues.empty(); }

    // The edits; each re-runs the analysis and emits `study_edited` when it applies.
    std::optional<UserMessage> set_mrl(int row, double mrl);
    std::optional<UserMessage> set_tmax(int row, double tmax);
    std::optional<UserMessage> set_percentile(Percentile percentile);
    std::optional<UserMessage> take_back(int row, const DataSet& data);
    // The assessor's exclusions of the row's tissue, dated `date` (YYYY-MM-DD).
    std::optional<UserMessage> exclude_animal(int row, const QString& animal, const QString& reason,
                                              const QString& date);
    std::optional<UserMessage> exclude_time(int row, double time, const QString& reason,
                                            const QString& date);
    std::optional<UserMessage> exclude_assay(int row, const QString& animal, int assay,
                                             const QString& reason, const QString& date);
    std::optional<UserMessage> include_exclusion(int row, std::size_t index, const QString& reason);
    // The tissue whose data set the Results window holds, shown in its row.
    void set_opened_in_results(std::optional<int> row);

    // "days" or "hours".
    QString unit() const;
    // The product's period by the program's formula and by the exact limit, in whole units.
    QString product_period_text() const;
    QString deciding_tissue_text() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    void study_edited();
    void refused(const QString& text, const QString& title);

  private:
    QString periods_text(const std::optional<int>& period) const;
    QString days_text(const std::optional<int>& period) const;
    QString cell_text(int row, int column) const;
    // The row's test in the column, in the summary window's words; none outside the tests.
    std::optional<SummaryTestRow> test_of(int row, int column) const;
    bool rejected_at_five_percent(int row, int column) const;
    std::optional<UserMessage> applied(std::optional<UserMessage> refusal);

    study::Study study_;
    study::StudyAnalysis analysis_;
    std::optional<int> opened_;
};

}  // namespace dalcor

# Regenerates the reference cases of `dalcor-cli validate`: the made-up studies in
# validation/studies/ and the case table validation/cases.json with every expected figure.
#
#   Rscript validation/r/make-cases.R        (from the top folder of the repository)
#
# Needs base R and the survival package (apt-get install r-base-core r-cran-survival). Every
# figure names where it comes from:
#   - "worked example": the figures the method's description gives for its worked example;
#   - "table": the published Shapiro-Wilk coefficients and percentage points
#     (validation/tables/, Shapiro and Wilk, Biometrika 52 (1965)) and upper points of F and
#     chi-square rounded as they are tabulated;
#   - "R": the R expression written beside the figure (lm, anova, bartlett.test, shapiro.test,
#     pf, pchisq, qt with a noncentrality, qf, qchisq).
# The grid scans are written as loops of double additions (t <- t + h), so that R walks the very
# grid times the program walks; R's sum() adds in extended precision and is not used for them.

options(digits = 17)
root <- "validation"
coef_table <- read.csv(file.path(root, "tables", "shapiro_wilk_coefficients.csv"))
point_table <- read.csv(file.path(root, "tables", "shapiro_wilk_points.csv"))

# ---- studies -------------------------------------------------------------------------------

read_qv <- function(file) {
    lines <- trimws(readLines(file.path(root, "studies", file), warn = FALSE))
    numbers <- as.numeric(lines[-(1:4)])
    ntot <- numbers[1]
    gtot <- numbers[2]
    sizes <- numbers[3:(2 + gtot)]
    times <- numbers[(3 + gtot):(2 + 2 * gtot)]
    conc <- numbers[(3 + 2 * gtot):(2 + 2 * gtot + ntot)]
    list(sizes = sizes, times = times, conc = conc, t = rep(times, sizes),
         g = factor(rep(seq_along(sizes), sizes)))
}

write_qv <- function(file, title, sizes, times, conc) {
    text <- c(title, "12-2026", "cattle", "muscle", sum(sizes), length(sizes), sizes, times,
              sapply(conc, format, digits = 15))
    writeLines(paste0(" ", text), file.path(root, "studies", file))
}

# Log-normal scatter about a falling line, rounded to three significant digits as a laboratory
# reports them.
made_up <- function(seed, sizes, times, c0, k, cv) {
    set.seed(seed)
    t <- rep(times, sizes)
    signif(c0 * exp(-k * t) * exp(rnorm(length(t), 0, sqrt(log(1 + cv^2)))), 3)
}

write_qv("four-groups-of-five.qv", "VAL 4x5", c(5, 5, 5, 5), c(2, 5, 9, 14),
         made_up(41, c(5, 5, 5, 5), c(2, 5, 9, 14), 400, 0.25, 0.35))
write_qv("six-groups-unequal.qv", "VAL 6 unequal", c(2, 4, 6, 8, 5, 3), c(1, 2, 4, 7, 10, 14),
         made_up(62, c(2, 4, 6, 8, 5, 3), c(1, 2, 4, 7, 10, 14), 50, 0.3, 0.4))
write_qv("three-groups-unequal.qv", "VAL 3 unequal", c(2, 4, 3), c(0.5, 3, 6),
         made_up(33, c(2, 4, 3), c(0.5, 3, 6), 12, 0.45, 0.25))
write_qv("seven-groups-of-four.qv", "VAL 7x4", rep(4, 7), c(1, 2, 3, 5, 8, 12, 18),
         made_up(74, rep(4, 7), c(1, 2, 3, 5, 8, 12, 18), 900, 0.2, 0.5))
write_qv("six-groups-of-four.qv", "VAL 6x4", rep(4, 6), c(1, 3, 6, 9, 12, 15),
         made_up(64, rep(4, 6), c(1, 3, 6, 9, 12, 15), 60, 0.18, 0.3))
# One group of equal values: its variance is 0, so Bartlett's statistic has no value.
write_qv("equal-values-in-a-group.qv", "VAL equal", c(3, 3, 3), c(1, 2, 4),
         c(10, 8, 9, 5, 5, 5, 1.2, 1.5, 1))
# Every value on one falling line: no scatter about it at all.
write_qv("on-the-line.qv", "VAL line", c(2, 2, 2), c(0, 1, 2), c(8, 8, 4, 4, 2, 2))
# Every value the same: no scatter and a flat line, so the residuals have no value at all.
write_qv("no-scatter.qv", "VAL flat", c(2, 2, 2), c(0, 1, 2), c(1, 1, 1, 1, 1, 1))
write_qv("rising.qv", "VAL rising", c(3, 3, 3), c(1, 2, 4), c(1, 1.2, 1.1, 2, 2.5, 2.2, 4, 4.4, 4.1))
write_qv("two-groups.qv", "VAL 2 groups", c(3, 3), c(1, 2), c(10, 8, 9, 5, 4, 4.5))
write_qv("one-animal-group.qv", "VAL 1 animal", c(3, 1, 3), c(1, 2, 4), c(10, 8, 9, 5, 1.2, 1.5, 1))

# ---- the program's formulas, in its order of operations -------------------------------------

z_of <- function(percentile) if (percentile == 95) 1.6449 else 2.32635

fit <- function(s, factor) {
    y <- log(factor * s$conc)
    n <- length(y)
    st <- 0; sy <- 0; stt <- 0; syy <- 0; sty <- 0
    for (j in seq_len(n)) {
        sty <- sty + s$t[j] * y[j]; st <- st + s$t[j]; sy <- sy + y[j]
        stt <- stt + s$t[j] * s$t[j]; syy <- syy + y[j] * y[j]
    }
    d <- stt * n - st * st
    slope <- (sty * n - sy * st) / d
    icpt <- (sy * stt - sty * st) / d
    fitted <- icpt + slope * s$t
    ybar <- sy / n
    sslof <- 0; sspe <- 0
    start <- 0
    for (g in seq_along(s$sizes)) {
        idx <- start + seq_len(s$sizes[g])
        m <- 0
        for (j in idx) m <- m + y[j]
        m <- m / s$sizes[g]
        mf <- 0
        for (j in idx) mf <- mf + fitted[j]
        mf <- mf / s$sizes[g]
        sslof <- sslof + s$sizes[g] * (m - mf) * (m - mf)
        for (j in idx) sspe <- sspe + (y[j] - m) * (y[j] - m)
        start <- start + s$sizes[g]
    }
    list(y = y, n = n, slope = slope, icpt = icpt, mean_t = st / n, sxx = stt - st * st / n,
         sxy = sqrt((sslof + sspe) / (n - 2)), fitted = fitted)
}

# The program's tolerance limit (the search form, with (2N - 4)^0.5).
upper_limit <- function(f, z, t) {
    n <- f$n
    q <- 2 * n - 5 - 1.6449 * 1.6449
    r <- sqrt(z * z + (1 / n + (t - f$mean_t) * (t - f$mean_t) / f$sxx) * q)
    f$icpt + t * f$slope + f$sxy * (z * sqrt(2 * n - 5) + r * 1.6449) * (sqrt(2 * n - 4) / q)
}

# The exact limit: ln c at t plus s sqrt(h) times the 95% quantile of the noncentral t with
# N - 2 degrees of freedom and noncentrality z_P / sqrt(h).
exact_limit <- function(f, percentile, t) {
    h <- 1 / f$n + (t - f$mean_t)^2 / f$sxx
    f$icpt + f$slope * t + f$sxy * sqrt(h) *
        qt(0.95, f$n - 2, ncp = qnorm(percentile / 100) / sqrt(h))
}

scan <- function(tmax, below) {
    h <- tmax / (tmax / 0.01)
    t <- 0
    while (!(t > tmax)) {
        if (below(t)) return(t)
        t <- t + h
    }
    -1
}

period <- function(wt) if (wt < 0) NA else ceiling(round(wt * 100) / 100)

table_w <- function(x) {
    n <- length(x)
    if (n > 50) return(-1)
    x <- sort(x)
    m <- 0
    for (v in x) m <- m + v
    m <- m / n
    s <- 0
    for (v in x) s <- s + (v - m) * (v - m)
    a <- coef_table$a[coef_table$n == n]
    b <- 0
    for (i in seq_len(n %/% 2)) b <- b + a[i] * (x[n - i + 1] - x[i])
    b * b / s
}

sw_text <- function(w, n) {
    if (n > 50) return("perform manually")
    p <- point_table[point_table$n == n, ]
    text <- if (w > p$w10) "(p > 0.10)" else "(0.10 > p > 0.05)"
    if (w <= p$w05) text <- "(0.05 > p > 0.02)"
    if (w <= p$w02) text <- "(0.02 > p > 0.01)"
    if (w <= p$w01) text <- "(p < 0.01)"
    text
}

# The tabulated upper points: F to two decimals, the ν2 row the largest tabulated one not above
# N - G; chi-square to three significant digits.
f_text <- function(f, df1, df2) {
    rows <- c(1:10, 12, 15, 20, 24, 30, 40, 60, 120)
    row <- max(rows[rows <= df2])
    if (f > round(qf(0.975, df1, row), 2)) return("(p<0.025)")
    if (f > round(qf(0.95, df1, row), 2)) return("(0.05>p>0.025)")
    "(p>0.05)"
}

bartlett_text <- function(b, sizes) {
    if (any(sizes < 5)) return("perform manually")
    df <- length(sizes) - 1
    if (b <= signif(qchisq(0.95, df), 3)) return("(p> 0.05)")
    if (b <= signif(qchisq(0.975, df), 4)) return("(0.05> p> 0.025)")
    if (b <= signif(qchisq(0.99, df), 3)) return("(0.025> p> 0.01)")
    "(p<0.01)"
}

# ---- figures ---------------------------------------------------------------------------------

figure <- function(path, expected, tolerance, source) {
    list(path = path, expected = expected, tolerance = tolerance, source = source)
}
regression_tolerance <- "relative 1e-9"
p_tolerance <- "relative 1e-8"
royston_tolerance <- "relative 1e-6"

r_figures <- function(s, mrl, factor, tmax, percentile) {
    f <- fit(s, factor)
    y <- f$y
    line <- lm(y ~ s$t)
    groups <- lm(y ~ s$g)
    lof <- anova(line, groups)
    G <- length(s$sizes)
    n <- f$n
    vars <- tapply(y, s$g, var)
    cochran <- max(vars) / sum(vars)
    bart <- bartlett.test(y, s$g)
    resid <- (y - f$fitted) / f$sxy
    sw <- shapiro.test(resid)
    wt <- scan(tmax, function(t) exp(upper_limit(f, z_of(percentile), t)) < mrl)
    exact <- scan(tmax, function(t) exp(exact_limit(f, percentile, t)) < mrl)
    nu <- ceiling(n / G) - 1
    fc <- (G - 1) * cochran / (1 - cochran)
    w <- table_w(resid)
    null_if_na <- function(v) if (is.na(v)) NULL else v
    list(
        figure("message", NULL, "exact", "a run that completes has no message"),
        figure("results.slope", unname(coef(line)[2]), regression_tolerance,
               "R: coef(lm(log(factor * c) ~ t))[2]"),
        figure("results.icpt", unname(coef(line)[1]), regression_tolerance,
               "R: coef(lm(log(factor * c) ~ t))[1]"),
        figure("results.corr", cor(s$t, y), regression_tolerance, "R: cor(t, log(factor * c))"),
        figure("results.sstot", sum(anova(line)[["Sum Sq"]]), regression_tolerance,
               "R: sum(anova(lm(y ~ t))$\"Sum Sq\")"),
        figure("results.ssreg", anova(line)[["Sum Sq"]][1], regression_tolerance,
               "R: anova(lm(y ~ t))$\"Sum Sq\"[1]"),
        figure("results.sslof", lof[["Sum of Sq"]][2], regression_tolerance,
               "R: anova(lm(y ~ t), lm(y ~ factor(group)))$\"Sum of Sq\"[2]"),
        figure("results.sspe", deviance(groups), regression_tolerance,
               "R: deviance(lm(y ~ factor(group)))"),
        figure("results.sxy", sigma(line), regression_tolerance, "R: sigma(lm(y ~ t))"),
        figure("results.sxx", sum((s$t - mean(s$t))^2), regression_tolerance,
               "R: sum((t - mean(t))^2)"),
        figure("results.f_lof", lof$F[2], regression_tolerance,
               "R: anova(lm(y ~ t), lm(y ~ factor(group)))$F[2]"),
        figure("results.f_text", f_text(lof$F[2], G - 2, n - G), "exact",
               "table: upper 5% and 2.5% points of F, R: round(qf(c(0.95, 0.975), G - 2, row), 2)"),
        figure("results.cochran_c", cochran, regression_tolerance,
               "R: max(tapply(y, group, var)) / sum(tapply(y, group, var))"),
        figure("results.bartlett", unname(bart$statistic), regression_tolerance,
               "R: bartlett.test(y, group)$statistic"),
        figure("results.bartlett_text", bartlett_text(bart$statistic, s$sizes), "exact",
               "table: chi-square quantiles, R: signif(qchisq(c(0.95, 0.975, 0.99), G - 1), 3)"),
        figure("results.sw_w", w, if (n > 50) "exact" else regression_tolerance,
               "table: Shapiro-Wilk coefficients a(N, i) on the sorted standardised residuals"),
        figure("results.sw_text", sw_text(w, n), "exact",
               "table: Shapiro-Wilk percentage points of W"),
        figure("results.withdrawal_time", wt, "exact",
               "R: the grid scan t <- t + tmax / (tmax / 0.01) of the program's tolerance limit"),
        figure("regulatory.withdrawal_period_days", null_if_na(period(wt)), "exact",
               "R: ceiling(round(withdrawal_time * 100) / 100)"),
        figure("regulatory.exact.withdrawal_time", if (exact < 0) NULL else exact, "exact",
               "R: the grid scan of exp(yhat + s sqrt(h) qt(0.95, N - 2, ncp = qnorm(P) / sqrt(h))) < MRL"),
        figure("regulatory.exact.withdrawal_period_days", null_if_na(period(exact)), "exact",
               "R: ceiling(round(exact withdrawal time * 100) / 100)"),
        figure("regulatory.p_values.lack_of_fit", lof[["Pr(>F)"]][2], p_tolerance,
               "R: anova(lm(y ~ t), lm(y ~ factor(group)))$\"Pr(>F)\"[2]"),
        figure("regulatory.p_values.cochran", min(1, G * pf(fc, nu, (G - 1) * nu, lower.tail = FALSE)),
               p_tolerance, "R: min(1, G * pf((G - 1) C / (1 - C), nu, (G - 1) nu, lower.tail = FALSE)), nu = ceiling(N / G) - 1"),
        figure("regulatory.p_values.cochran_approximate", length(unique(s$sizes)) > 1, "exact",
               "approximate when the group sizes differ"),
        figure("regulatory.p_values.bartlett", bart$p.value, p_tolerance,
               "R: bartlett.test(y, group)$p.value"),
        figure("regulatory.shapiro_wilk_any_n.w", unname(sw$statistic), royston_tolerance,
               "R: shapiro.test(standardised residuals)$statistic"),
        figure("regulatory.shapiro_wilk_any_n.p", sw$p.value, royston_tolerance,
               "R: shapiro.test(standardised residuals)$p.value"))
}

cases <- list()
add_case <- function(name, file, mrl, factor = 1, tmax = 50, percentile = 95, source, figures) {
    cases[[length(cases) + 1]] <<- list(name = name, file = file,
        settings = list(mrl = mrl, factor = factor, tmax = tmax, percentile = percentile),
        source = source, figures = figures)
}
r_case <- function(name, file, mrl, factor = 1, tmax = 50, percentile = 95, extra = list()) {
    s <- read_qv(file)
    add_case(name, file, mrl, factor, tmax, percentile,
             "R 4 (lm, anova, bartlett.test, shapiro.test, pf, qt with ncp) and published tables",
             c(r_figures(s, mrl, factor, tmax, percentile), extra))
}

# The worked example as the method's description gives it: boxes to four decimals, grid times
# to the last bit.
we <- "worked-example.qv"
worked <- "worked example of the method"
add_case("worked example: the figures of the method's description", we, 0.5,
         source = "worked example of the method (regression, ANOVA, tests, withdrawal time)",
         figures = list(
             figure("fields.Text1", "6.3018", "exact", worked),
             figure("fields.Text2", "0.1323", "exact", worked),
             figure("fields.Text3", "6.1681", "exact", worked),
             figure("fields.Text4", "0.0015", "exact", worked),
             figure("fields.Text5", "17.2031", "exact", worked),
             figure("fields.Text7", "-0.6638", "exact", worked),
             figure("fields.Text6", "-0.9893", "exact", worked),
             figure("fields.Text8", "0.1382", "exact", worked),
             figure("fields.Text19", "0.0658  ( 1/6 )", "exact", worked),
             figure("fields.Text20", "(p>0.05)", "exact", worked),
             figure("fields.Text22", "0.6233  ( 3/2 )", "exact", worked),
             figure("fields.Text21", "(p>0.05)", "exact", worked),
             figure("fields.Text23", "0.8441  ( 2 )", "exact", worked),
             figure("fields.Text24", "perform manually", "exact", worked),
             figure("results.sxx", 14, "exact", worked),
             figure("results.cochran_n", 3, "exact", worked),
             figure("results.withdrawal_time", 6.269999999999911, "exact", worked),
             figure("regulatory.withdrawal_period_days", 7, "exact", worked)))
add_case("worked example, 99th percentile", we, 0.5, percentile = 99, source = worked,
         figures = list(figure("results.withdrawal_time", 6.519999999999905, "exact", worked)))
add_case("worked example, MRL 2: a time on a whole day", we, 2, source = worked,
         figures = list(figure("results.withdrawal_time", 3.9999999999999587, "exact", worked),
                        figure("regulatory.withdrawal_period_days", 4, "exact", worked)))
add_case("worked example, MRL 0.001", we, 0.001, source = worked,
         figures = list(figure("results.withdrawal_time", 16.69999999999981, "exact", worked)))

r_case("worked example, MRL 0.5, 95th percentile", we, 0.5)
r_case("worked example, MRL 0.5, 99th percentile", we, 0.5, percentile = 99)
r_case("worked example, factor 2", we, 0.5, factor = 2)
r_case("worked example, factor 0.25, 99th percentile", we, 0.5, factor = 0.25, percentile = 99)
r_case("worked example, no withdrawal time up to tmax 5", we, 0.5, tmax = 5)
r_case("worked example, tmax 6.27: the time at the end of the grid", we, 0.5, tmax = 6.27)
r_case("worked example, MRL above the limit at time 0", we, 100)
# The MRL equal to the limit at the 627th grid time: the limit must lie strictly below it, so
# the time is the next one.
local({
    f <- fit(read_qv(we), 1)
    t <- 0
    for (k in 1:627) t <- t + 50 / (50 / 0.01)
    r_case("worked example, MRL equal to the limit at a grid time", we,
           exp(upper_limit(f, 1.6449, t)))
})
r_case("five groups of 4 to 6 animals", "five-groups.qv", 0.5)
r_case("five groups, 99th percentile", "five-groups.qv", 0.5, percentile = 99)
r_case("five groups, no withdrawal time up to tmax 1", "five-groups.qv", 0.5, tmax = 1)
r_case("seven groups of 15 animals (N above 50)", "seven-groups-of-fifteen.qv", 1)
r_case("seven groups of 15, factor 1.5, 99th percentile", "seven-groups-of-fifteen.qv", 1,
       factor = 1.5, percentile = 99)
r_case("four groups of five", "four-groups-of-five.qv", 5)
r_case("four groups of five, 99th percentile", "four-groups-of-five.qv", 5, percentile = 99)
r_case("six groups of 2 to 8 animals", "six-groups-unequal.qv", 0.2)
r_case("six groups of 2 to 8 animals, factor 10, 99th percentile", "six-groups-unequal.qv", 0.2,
       factor = 10, percentile = 99)
r_case("three groups of 2, 4 and 3 animals", "three-groups-unequal.qv", 0.5)
r_case("seven groups of four", "seven-groups-of-four.qv", 10)
r_case("six groups of four", "six-groups-of-four.qv", 2, tmax = 100)

# Undefined figures: null in the JSON, never a number.
add_case("a group of equal values: Bartlett undefined", "equal-values-in-a-group.qv", 0.5,
         source = "the statistic's formula takes ln of every group variance; one is 0",
         figures = list(
             figure("message", NULL, "exact", "the run completes"),
             figure("results.bartlett", NULL, "exact", "ln 0 has no value"),
             figure("regulatory.p_values.bartlett", NULL, "exact", "no statistic, no p-value"),
             figure("results.cochran_c", local({
                 v <- tapply(log(read_qv("equal-values-in-a-group.qv")$conc), rep(1:3, c(3, 3, 3)), var)
                 max(v) / sum(v)
             }), regression_tolerance, "R: max(tapply(y, group, var)) / sum(tapply(y, group, var))")))
add_case("values on one line: residuals only rounding noise", "on-the-line.qv", 0.5,
         source = "no scatter about the line: what is left of the residuals is rounding",
         figures = list(
             figure("regulatory.shapiro_wilk_any_n.w", NULL, "exact", "no residuals to test"),
             figure("regulatory.shapiro_wilk_any_n.p", NULL, "exact", "no residuals to test"),
             figure("results.slope", -log(2), regression_tolerance, "R: -log(2)")))

add_case("every value the same: residuals undefined", "no-scatter.qv", 0.5,
         source = "a flat line through equal values: the standardised residuals divide by 0",
         figures = list(
             figure("results.slope", 0, "exact", "R: coef(lm(log(c) ~ t))[2] is 0"),
             figure("results.std_resid", NULL, "exact", "residuals divided by a deviation of 0"),
             figure("results.sorted_resid", NULL, "exact", "residuals divided by a deviation of 0"),
             figure("results.withdrawal_time", -1, "exact", "the limit stays at 1, above the MRL"),
             figure("regulatory.withdrawal_period_days", NULL, "exact", "no withdrawal time")))

# Refusals with their texts.
add_case("a rising line is refused", "rising.qv", 0.5, source = "the program's message",
         figures = list(figure("message", "positive slope detected.....run aborted!!!", "exact",
                               "the program's message")))
add_case("two groups are refused", "two-groups.qv", 0.5, source = "the program's message",
         figures = list(figure("message", "minimal 3 groups permitted!!!", "exact",
                               "the program's message")))
add_case("a group of one animal is refused", "one-animal-group.qv", 0.5,
         source = "the program's message",
         figures = list(figure("message", "number animals in a group is too small!!!", "exact",
                               "the program's message")))

# Studies of several tissues with values below a limit: the censored maximum-likelihood line
# against survival::survreg (apt-get install r-cran-survival), read from the study's JSON.
write_censored_study <- function(file, seed, sizes, times, share) {
    set.seed(seed)
    t <- rep(times, sizes)
    conc <- signif(80 * exp(-0.35 * t) * exp(rnorm(length(t), 0, 0.45)), 3)
    # A limit of quantification below which about `share` of the values lie.
    loq <- signif(unname(quantile(conc, share)), 2)
    below <- conc < loq
    assays <- ifelse(below, sprintf("{\"below\": \"loq\", \"limit\": %s}", format(loq, digits = 15)),
                     sapply(conc, format, digits = 15))
    samples <- sprintf("        {\"animal\": \"A%d\", \"time\": %s, \"assays\": [%s]}",
                       seq_along(t), as.character(t), assays)
    text <- c("{", "  \"format\": \"dalcor-study\",", "  \"version\": 1,",
              "  \"experiment\": \"VAL censored\",", "  \"date\": \"12-2026\",",
              "  \"species\": \"cattle\",", "  \"product\": \"\",", "  \"notes\": \"\",",
              "  \"time_unit\": \"days\",", "  \"percentile\": 95,", "  \"tissues\": [", "    {",
              "      \"tissue\": \"liver\",", "      \"mrl\": 0.5,", "      \"unit\": \"mg/kg\",",
              "      \"factor\": 1,", "      \"tmax\": 50,",
              sprintf("      \"loq\": %s,", format(loq, digits = 15)), "      \"lod\": null,",
              "      \"below_limit\": \"half\",", "      \"drop_censored_time_points\": false,",
              "      \"samples\": [", paste(samples, collapse = ",\n"), "      ],",
              "      \"exclusions\": []", "    }", "  ]", "}")
    writeLines(text, file.path(root, "studies", file))
    y <- log(ifelse(below, loq, conc))
    fit <- survival::survreg(survival::Surv(y, !below, type = "left") ~ t, dist = "gaussian",
                             control = survival::survreg.control(rel.tolerance = 1e-13,
                                                                 maxiter = 200))
    se <- sqrt(diag(vcov(fit)))
    command <- "R: survreg(Surv(log(c), !censored, type = \"left\") ~ t, dist = \"gaussian\")"
    path <- function(name) paste0("tissues.1.sensitivity.censored_fit.", name)
    add_case(paste0("values below the limit of quantification ", format(loq, digits = 15),
                    ": the censored line (", file, ")"), file, 0.5,
             source = "R 4 with survival 3 (survreg, gaussian, left-censored)",
             figures = list(
                 figure(path("intercept"), unname(coef(fit)[1]), "relative 1e-6", command),
                 figure(path("slope"), unname(coef(fit)[2]), "relative 1e-6", command),
                 figure(path("sigma"), fit$scale, "relative 1e-6", paste(command, "$scale")),
                 figure(path("se_intercept"), unname(se[1]), "relative 1e-6",
                        paste("sqrt(diag(vcov(fit)))[1] of", command)),
                 figure(path("se_slope"), unname(se[2]), "relative 1e-6",
                        paste("sqrt(diag(vcov(fit)))[2] of", command)),
                 figure(path("log_likelihood"), fit$loglik[2], "relative 1e-6",
                        paste(command, "$loglik[2]")),
                 figure(path("converged"), TRUE, "exact", "the fit converges")))
}
write_censored_study("censored-liver.dalcor", 81, rep(5, 6), c(1, 3, 5, 8, 12, 16), 0.25)
write_censored_study("censored-last-time.dalcor", 82, rep(4, 5), c(1, 2, 4, 7, 14), 0.2)

# ---- the case table --------------------------------------------------------------------------

json_value <- function(v) {
    if (is.null(v)) return("null")
    if (is.logical(v)) return(if (v) "true" else "false")
    if (is.character(v)) return(paste0("\"", gsub("\"", "\\\\\"", v), "\""))
    if (v == round(v) && abs(v) < 2^53) return(format(v, scientific = FALSE))
    sprintf("%.17g", v)
}
json_object <- function(members, indent) {
    pad <- strrep(" ", indent)
    inner <- strrep(" ", indent + 4)
    paste0("{\n", paste0(inner, "\"", names(members), "\": ", members, collapse = ",\n"),
           "\n", pad, "}")
}
figure_json <- function(f, indent) {
    json_object(list(path = json_value(f$path), expected = json_value(f$expected),
                     tolerance = json_value(f$tolerance), source = json_value(f$source)), indent)
}
case_json <- function(c, indent) {
    settings <- json_object(lapply(c$settings, json_value), indent + 4)
    figures <- paste0("[\n", paste0(strrep(" ", indent + 8),
                                    sapply(c$figures, figure_json, indent = indent + 8),
                                    collapse = ",\n"), "\n", strrep(" ", indent + 4), "]")
    json_object(list(name = json_value(c$name), file = json_value(paste0("studies/", c$file)),
                     settings = settings, source = json_value(c$source), figures = figures),
                indent)
}
text <- paste0("{\n    \"format\": \"dalcor validation cases 1\",\n    \"generator\": ",
               json_value("validation/r/make-cases.R"), ",\n    \"r_version\": ",
               json_value(R.version.string), ",\n    \"cases\": [\n",
               paste0("        ", sapply(cases, case_json, indent = 8), collapse = ",\n"),
               "\n    ]\n}\n")
writeLines(text, file.path(root, "cases.json"), sep = "")
cat(length(cases), "cases written to", file.path(root, "cases.json"), "\n")

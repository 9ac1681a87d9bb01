// The WebAssembly module's interface for the page: plain C functions over one
// simulation, so the page reads every number, text and pixel of a run from
// the core and computes none of its own.
//
// Strings are UTF-8 and NUL-terminated. A returned pointer stays valid until
// the next call of the same function (or, for the run's results, until the
// next kirvo_begin); the page copies what it keeps. Nothing here throws: a
// failing run is reported by a return value and kirvo_error_message.
//
// A run, as the Run button makes it:
//   kirvo_set_separator(",");                   // the browser language's separator
//   kirvo_set_text(1, "10"); … kirvo_set_text(4, "100");
//   if (!kirvo_begin("")) show(kirvo_error_message());   // "" = seed from the clock
//   while (kirvo_advance(50) == 0) draw(kirvo_pieces(), kirvo_piece_count()), kirvo_take_pieces();
//   then the chart (kirvo_class_count, kirvo_class_label), the summary
//   (kirvo_summary_text), the descriptions and kirvo_seed().
#pragma once

#include <cstdint>

extern "C" {

// The text of parameter box `box`: 1 "No of Demes", 2 "Deme size",
// 3 "Initial Q", 4 "Generation"; read as the Run command reads the boxes.
// Other box numbers are ignored.
void kirvo_set_text(int box, const char* text);

// The decimal separator of the user's language ("." or ","), used to read
// Initial Q and to write every real text.
void kirvo_set_separator(const char* separator);

// Begins a run with the current texts: the seed's decimal text (0 to
// 2^64 - 1), or "" for a seed from the clock. Returns 1 when the run began
// (the plot's frame is ready), 0 when it failed before its first generation
// (kirvo_error_message tells why; nothing of the last run's results changed).
int kirvo_begin(const char* seed);

// Runs up to `generations` (>= 1) more generations of the run begun. Returns
// 0 while the run goes on, 1 once it is over (the limit, or every deme fixed
// or lost), -1 when a generation failed (kirvo_error_message tells why; what
// was drawn stays). Over or failed, its results become the ones shown, as the
// window shows them after the same end: the last classes counted and the
// last summary computed.
int kirvo_advance(int generations);

// Stops the run begun: its results as they stand after its last generation
// become the ones shown (as when it ends). Nothing without a run going on.
void kirvo_stop();

// The seed of the run begun last, in decimal.
const char* kirvo_seed();

// The line pieces drawn since the last kirvo_take_pieces (or kirvo_begin), in
// drawing order: kirvo_piece_count() pieces of 5 numbers each at
// kirvo_pieces(): deme (1..100), x0, y0, x1, y1 in the plot's client-area
// pixels, a line from (x0, y0) to (x1, y1) with the end point not painted.
int kirvo_piece_count();
const std::int32_t* kirvo_pieces();
// Forgets the pieces read.
void kirvo_take_pieces();

// The results shown, those of the run that ended, was stopped or failed last
// (a run going on changes none of them; one that fails to begin neither):

// The chart's bars: the count of class j (0..10,
// a whole number of demes) and its label ("0", "0.1", …, with the separator).
double kirvo_class_count(int j);
const char* kirvo_class_label(int j);

// The summary line's values as the labels show them: 0 generation, 1 fixed
// demes, 2 average Q, 3 Fst; "" before the first generation.
const char* kirvo_summary_text(int which);

// The accessible descriptions after a run, as the desktop window gives them:
// the plot's (parameters and summary line) and the chart's (count per class).
const char* kirvo_plot_description();
const char* kirvo_chart_description();

// What a screen reader is told once when the run shown ended (stopped 0) or
// was stopped (1): "Run over. Generation 100, Fix Demes 9, Average Q
// 0.6525, Fst 0.89."
const char* kirvo_run_end_announcement(int stopped);

// The plot box's frame, ticks and labels for the generation limit of the run
// begun last, as JSON drawing operations (the form DrawingJson.h gives);
// `scalable` 0 measures with the bitmap face the windows use at device-pixel
// ratio 1, 1 with the scalable face used at every other ratio.
const char* kirvo_plot_frame(int scalable);

// The distribution chart of the last generation's classes, width × height
// logical pixels, as JSON drawing operations: on a panel of colour 0xRRGGBB,
// its left (count) and bottom (class) axes automatic, or zoomed to
// leftMin..leftMax and bottomMin..bottomMax when `zoomed` is 1. Axis values
// are written with the decimal separator and the group separator.
const char* kirvo_chart(int width, int height, int scalable, int panel, int zoomed, double leftMin, double leftMax,
                        double bottomMin, double bottomMax);

// The separator between groups of three digits in the chart's axis values
// ("," in English, "." in German).
void kirvo_set_group_separator(const char* separator);

// The message of the last failure exactly as the error box shows it (with
// the full stop the box adds, a long one cut in its middle), "" when the last
// call did not fail.
const char* kirvo_error_message();

// Runs made again elsewhere. The link to the run begun last: address (the
// page's, without a fragment) and the fragment of the four texts as typed
// (a decimal Initial Q with a point) and the seed, "#demes=10&size=20&initial-q=0.5&generations=100&seed=123";
// "" before the first run began.
const char* kirvo_run_link(const char* address);

// The kirvo command of the run begun last, each text a POSIX shell word
// ("kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 123";
// a separator other than "." written as "." under LC_ALL=C); "" before one.
const char* kirvo_run_command();

// Reads a link's fragment (with or without its "#") as every window reads
// one (RunLink.h): the texts it names, a decimal Initial Q with the
// separator of kirvo_set_separator, the current texts (kirvo_set_text) for
// those it does not name. Returns 1 with a seed, 0 without (the
// boxes wait for Run), -1 for a seed kirvo's --seed refuses
// (kirvo_error_message tells why; the last reading stays).
int kirvo_read_link(const char* fragment);

// What kirvo_read_link read: the text of box 1..4 (as in kirvo_set_text),
// and the seed in decimal ("" when the link had none).
const char* kirvo_link_text(int box);
const char* kirvo_link_seed();

}  // extern "C"

// ---- The page's window: its layout, the plot's pixels, the error box ----
extern "C" {

// The designed layout of window 1 (the main window), 2 (help), 3 (Compare
// with Theory), 4 (Repeat Run), 5 (Class Experiment) or 6 (Code for These
// Settings) as JSON: {"caption":"…","left":…,"top":…,"width":…,"height":…,
// "clientWidth":…,"clientHeight":…,"areaWidth":…,"areaHeight":…,
// "controls":[{"name":"Label1","kind":"label"|"edit"|"button"|"chart"|
// "picture"|"progress"|"memo"|"table",
// "left":…,"top":…,"width":…,"height":…,"text":"…","tabStop":…},…]} in
// creation order (pixels as in WindowLayouts.h; areaWidth × areaHeight is
// the client area the window opens with, ClientArea of its outer size); ""
// for another number.
const char* kirvo_window_layout(int window);

// The pixels the desktop's canvas sets for the pieces not yet taken (see
// kirvo_pieces), in drawing order: kirvo_pixel_count() pairs x, y of
// client-area pixels at kirvo_pixels(), all in the black pen. At device-pixel
// ratio r each covers the block from round(x r) to round((x + 1) r).
int kirvo_pixel_count();
const std::int32_t* kirvo_pixels();

// The error box's caption: the program's name as its window shows it.
const char* kirvo_error_caption();

}  // extern "C"

// ---- The page's chart: zoom by dragging, kept between runs ----
extern "C" {

// The chart of the last generation as kirvo_chart draws it, its axes zoomed
// as the drags so far left them (automatic at first).
const char* kirvo_page_chart(int width, int height, int scalable, int panel);

// That chart's plotting area as JSON [left, top, width, height], pixels: a
// drag starts only inside it.
const char* kirvo_page_chart_area(int width, int height, int scalable, int panel);

// A drag over that chart from (x0, y0) to (x1, y1), chart pixels, as the
// window's chart takes it: more than 16 pixels right and down zooms into the
// rectangle, up or left returns to automatic axes, shorter does nothing.
// Returns 1 when the axes changed.
int kirvo_page_chart_drag(int width, int height, int scalable, int panel, int x0, int y0, int x1, int y1);

}  // extern "C"

// ---- Compare with Theory: the run begun last beside drift theory ----
extern "C" {

// The theory picture (TheoryDrawing) of the run begun last at its last
// generation so far (updated as it goes, final once it ended), as JSON
// drawing operations; `scalable` as for kirvo_plot_frame; "" before the
// first run began.
const char* kirvo_theory_picture(int scalable);

// Its description for a screen reader (TheoryDescription); "" before the first run.
const char* kirvo_theory_description();

}  // extern "C"

// ---- Repeat Run: a replicate experiment of the current texts ----
// One experiment at a time, of the texts and separator set. A worker runs it
// alone (kirvo_replicates_advance), or several workers each run replicates
// with kirvo_replicate_run and one of them adds every result in replicate
// order with kirvo_replicate_add: the same numbers either way.
extern "C" {

// Begins an experiment: `count` the replicates' text as kirvo's
// --replicates reads it (1 to 1000000), `seed` the base seed's text as
// kirvo's --seed reads it ("" from the clock). Returns 1 when it began, 0
// when the count, the seed or the texts fail (kirvo_error_message tells why,
// in kirvo's words; the last experiment's results stay).
int kirvo_replicates_begin(const char* count, const char* seed);

// Runs up to `replicates` (>= 1) more replicates in order and adds them.
// Returns 0 while some remain, 1 when all are done, -1 when one failed
// (kirvo_error_message).
int kirvo_replicates_advance(int replicates);

// Runs replicate `replicate` (1..count) of the experiment begun, adding
// nothing: its result as JSON {"replicate":…,"seed":"…","generation":…,
// "fixedDemes":…,"fixedA":…,"lost":…,"averageQ":…,"fst":…,"fixationSum":"…",
// "fixationSum2":"…","lossSum":"…","lossSum2":"…","fixedAt":[…],"lostAt":[…]}
// (64-bit numbers as decimal strings, reals in their shortest round-trip
// form); "" when it failed (kirvo_error_message).
const char* kirvo_replicate_run(int replicate);

// Adds a result kirvo_replicate_run gave (of any worker's module with the
// same texts, seed and count); results must come in replicate order.
// Returns 1 when added, 0 when it is not the next replicate or not a result.
int kirvo_replicate_add(const char* result);

// Replicates done (added) of the experiment begun, and their number asked for.
int kirvo_replicates_done();
int kirvo_replicates_count();

// The base seed of the experiment begun, in decimal.
const char* kirvo_replicates_seed();

// "37 of 100 replicates, about 12 s left" after elapsed seconds (ReplicateProgressText).
const char* kirvo_replicates_progress(double elapsedSeconds);

// The experiment's picture (ReplicateDrawing) of the replicates done, as
// JSON drawing operations; `scalable` as for kirvo_plot_frame; its
// description; kirvo --replicates's summary text (its standard error); and
// its CSV of the replicates done (its standard output). "" before the first
// experiment began.
const char* kirvo_replicates_picture(int scalable);
const char* kirvo_replicates_description();
const char* kirvo_replicates_report();
const char* kirvo_replicates_csv();

// The link and the kirvo command of the experiment begun last, as
// kirvo_run_link and kirvo_run_command with "&replicates=R" and
// "--replicates R"; "" before one.
const char* kirvo_replicates_link(const char* address);
const char* kirvo_replicates_command();

// What kirvo_read_link read for replicates: its decimal text, "" when the
// link had none (kirvo_read_link returns -1 with kirvo's --replicates
// message for a count it refuses).
const char* kirvo_link_replicates();

}  // extern "C"

// ---- Class Experiment: a class's run links replayed and pooled ----
// One pool at a time, read with the separator set. A worker replays it
// alone (kirvo_pool_advance), or several workers each replay runs with
// kirvo_pool_run and one of them adds every result in order with
// kirvo_pool_add: the same numbers either way (ClassPool.h).
extern "C" {

// Reads the links of text (one per line, ReadClassLinks) into a new pool.
// Returns the number of runs to replay (0 when no line names one).
int kirvo_pool_begin(const char* text);

// Replays and adds up to `runs` (>= 1) more runs in order. Returns 0 while
// some remain, 1 when all are done, -1 when one failed (kirvo_error_message).
int kirvo_pool_advance(int runs);

// Replays run k (1..kirvo_pool_begin's count) adding nothing: its result as
// JSON {"replay":…,"generation":…,"fixedDemes":…,"fixedA":…,"lost":…,
// "averageQ":…,"fst":…,"heterozygosity":…,"classes":[11 counts]} (reals in
// their shortest round-trip form); "" when it failed (kirvo_error_message).
const char* kirvo_pool_run(int k);

// Adds a result kirvo_pool_run gave (of any worker's module that read the
// same text); results must come in order. Returns 1 when added, 0 when it is
// not the next run or not a result.
int kirvo_pool_add(const char* result);

// Runs added, and runs to replay.
int kirvo_pool_done();
int kirvo_pool_count();

// "12 of 30 runs replayed, about 4 s left" after elapsed seconds (PoolProgressText).
const char* kirvo_pool_progress(double elapsedSeconds);

// The table of links as JSON {"headings":[…],"rows":[[…],…]} (PoolTableRows,
// with the separator set); the pooled picture (PoolDrawing) as JSON drawing
// operations, `scalable` as for kirvo_plot_frame, `running` 1 while the
// replay goes on; its description; kirvo --pool's report; its CSV
// (kirvo --pool --csv); and its notes on bad and duplicate lines. "" before
// the first pool.
const char* kirvo_pool_table();
const char* kirvo_pool_picture(int scalable, int running);
const char* kirvo_pool_description(int running);
const char* kirvo_pool_report();
const char* kirvo_pool_csv();
const char* kirvo_pool_notes();

}  // extern "C"

// ---- Show Code for These Settings: a QR code of the setup link ----
extern "C" {

// The link to address (the page's, without a fragment) with the four texts
// set (kirvo_set_text) and no seed (SetupFragment).
const char* kirvo_setup_link(const char* address);

// The picture of a QR symbol `size` modules wide whose modules `modules`
// holds as size x size characters '1' (dark) and '0' (light), row by row,
// in a square of `side` pixels (QrCodeDrawing), as JSON drawing operations;
// "" when they do not fit (kirvo_error_message).
const char* kirvo_qr_picture(const char* modules, int size, int side);

// The two lines under the code for address (CodeAddressNote for the page), as JSON ["…","…"].
const char* kirvo_code_note(const char* address);

}  // extern "C"

// What each editor must keep of the code block, checked on the reports the
// pages sent: the lines exactly (leading blanks, empty lines, words apart, no
// line more), bold, and where the editor's schema has them the colours, and
// the face that lines up the comments and sets Japanese in two columns.
// The figures to keep are those of the block shown as a plain page would
// ("reference"), in the same browser.
//
// Usage: node check.js LINES-FILE REPORTS-FOLDER BROWSER...
'use strict';
const fs = require('fs');
const path = require('path');

// Which of the block's formats each editor's schema can hold. Quill keeps
// the empty line the caret stood on after what it pasted as a block.
const keeps = {
    'block-editor': {bold: true, colours: false, face: false, oneBlock: true},
    quill: {bold: true, colours: true, face: false, caretLine: true},
    tinymce: {bold: true, colours: true, face: true},
    tiptap: {bold: true, colours: true, face: false},
    'ckeditor5-classic': {bold: true, colours: false, face: false},
    'ckeditor5-font': {bold: true, colours: true, face: true},
    'ckeditor5-ghs': {bold: true, colours: true, face: true},
};

const [linesFile, folder, ...browsers] = process.argv.slice(2);
const lines = fs.readFileSync(linesFile, 'utf8').replace(/\n$/, '').split('\n');
let failures = 0;
const checked = new Set();

for (const browser of browsers) {
    const read = (name) => JSON.parse(fs.readFileSync(path.join(folder, browser, name + '.json'), 'utf8'));
    const reference = read('reference');
    for (const [editor, kept] of Object.entries(keeps)) {
        if (!fs.existsSync(path.join(folder, browser, editor + '.json')))
            continue;  // not among the editors tried
        const report = read(editor);
        checked.add(editor);
        const problems = [];
        const expect = (good, what) => good || problems.push(what);
        if (report.error) {
            problems.push(report.error);
        } else {
            const shown = kept.caretLine && report.lines.at(-1) === '' ? report.lines.slice(0, -1) : report.lines;
            const first = shown.findIndex((line, k) => line !== lines[k]);
            expect(first < 0 && shown.length === lines.length,
                   `line ${first + 1} is ${JSON.stringify(shown[first])}, not ${JSON.stringify(lines[first])}` +
                       ` (${shown.length} lines, not ${lines.length})`);
            if (kept.bold)
                expect(report.bold === reference.bold, `${report.bold} characters bold, not ${reference.bold}`);
            if (kept.colours) {
                expect(report.green === reference.green, `${report.green} characters green, not ${reference.green}`);
                expect(report.blue === reference.blue, `${report.blue} characters blue, not ${reference.blue}`);
            }
            if (kept.face) {
                expect(report.spread >= 0 && report.spread <= 0.5, `the lined-up comments start ${report.spread} px apart`);
                expect(Math.abs(report.cjk - 20) <= 0.05, `ten Japanese characters take ${report.cjk} columns, not 20`);
                expect(Math.abs(report.ascii - 10) <= 0.05, `ten ASCII characters take ${report.ascii} columns, not 10`);
            }
            if (kept.oneBlock)
                expect(report.blocks === 1, `${report.blocks} blocks, not 1`);
        }
        const figures = `green ${report.green}/${reference.green}, blue ${report.blue}/${reference.blue}, ` +
                        `bold ${report.bold}/${reference.bold}, spread ${Number(report.spread).toFixed(2)} px, ` +
                        `Japanese ${Number(report.cjk).toFixed(3)} columns, blocks ${report.blocks}`;
        if (problems.length) {
            ++failures;
            console.log(`FAIL: ${browser} ${editor}: ${problems.join('; ')} (${figures})`);
            console.log(`  its content: ${String(report.html).slice(0, 3000)}`);
        } else {
            console.log(`${browser} ${editor}: ${figures}`);
        }
    }
}
if (failures)
    process.exit(1);
console.log(`PASS: ${browsers.join(' ')} pasted the code block into ${[...checked].join(', ')}`);

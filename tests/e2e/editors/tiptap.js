// Tiptap as a site builds it, with colours (its Color extension over text
// styles); bundled by esbuild into one script that sets window.Tiptap.
import {Editor} from '@tiptap/core';
import StarterKit from '@tiptap/starter-kit';
import {Color, TextStyle} from '@tiptap/extension-text-style';

window.Tiptap = {Editor, StarterKit, Color, TextStyle};

// The element that edits a text in place: a contenteditable box laid over
// the shape being edited, with the drawn text's font, size, colour and
// transform. Every change writes the shape's rich text, so the core
// re-measures it and keeps it anchored; the box follows the shape.
import type { PenvasEditor } from '../host/core';
import { fontStack } from '../host/fonts';
import type { Box, ShapeRecord } from '../host/types';
import type { Camera } from '../host/types';
import { EMPTY_DOC, isRichNode, richTextFromElement, richTextToHtml } from './rich_text';

const FONT_SIZES: Record<string, number> = { s: 18, m: 24, l: 36, xl: 44 };
// Shapes' labels are set a little smaller, inside a padded box.
const LABEL_FONT_SIZES: Record<string, number> = { s: 18, m: 22, l: 26, xl: 32 };
const LABEL_PADDING = 16;
const JUSTIFY: Record<string, string> = { start: 'flex-start', middle: 'center', end: 'flex-end' };
const LINE_HEIGHT = 1.35;
const ALIGN: Record<string, string> = { start: 'left', middle: 'center', end: 'right' };

export interface EditingContext {
  camera: Camera;
  // The shape's page transform as [a, b, c, d, e, f], and its page bounds.
  transform: number[] | null;
  bounds: Box | null;
  // The drawn text element, for its colour and outline.
  drawnText: Element | null;
}

export class TextEditor {
  private element: HTMLDivElement | null = null;
  private shapeId: string | null = null;
  private transformKey = '';
  private lastWritten = '';

  constructor(
    private readonly container: HTMLElement,
    private readonly editor: PenvasEditor,
    private readonly finish: () => void,
  ) {}

  get editingId(): string | null {
    return this.shapeId;
  }

  get isOpen(): boolean {
    return this.element !== null;
  }

  // Opens, moves or closes the box to match the core's editing shape.
  sync(editingId: string | null, context: () => EditingContext): void {
    if (editingId !== this.shapeId) {
      this.close();
      if (editingId) this.open(editingId, context());
      return;
    }
    if (this.element && this.shapeId) this.place(this.shapeId, context());
  }

  close(): void {
    if (!this.element) return;
    const hadFocus = this.element.contains(this.element.ownerDocument.activeElement);
    this.element.remove();
    this.element = null;
    this.shapeId = null;
    this.transformKey = '';
    if (hadFocus) this.container.focus({ preventScroll: true });
  }

  private open(id: string, context: EditingContext): void {
    const shape = this.editor.getShape(id);
    if (!shape) return;
    const doc = this.container.ownerDocument;
    const element = doc.createElement('div');
    element.className = 'penvas-text-editor penvas-text-layout';
    element.contentEditable = 'true';
    element.spellcheck = false;
    element.dir = 'auto';
    element.setAttribute('role', 'textbox');
    element.setAttribute('aria-multiline', 'true');
    element.setAttribute('data-shape-id', id);
    const richText = isRichNode(shape.props.richText) ? shape.props.richText : EMPTY_DOC;
    element.innerHTML = richTextToHtml(richText);
    this.lastWritten = JSON.stringify(richText);
    this.style(element, shape, context);
    element.addEventListener('input', () => this.write());
    element.addEventListener('keydown', (e) => this.onKeyDown(e));
    element.addEventListener('paste', (e) => {
      // Pasted markup arrives as its plain text.
      e.preventDefault();
      const text = e.clipboardData?.getData('text/plain') ?? '';
      doc.execCommand('insertText', false, text);
    });
    element.addEventListener('focusout', (e) => {
      // Leaving for somewhere outside the canvas (the page's toolbar) ends
      // the edit; a press on the canvas itself is for the tools to judge.
      const next = e.relatedTarget;
      if (this.element === element && !(next instanceof Node && this.container.contains(next))) this.finish();
    });
    element.addEventListener('pointerdown', (e) => e.stopPropagation());
    this.container.appendChild(element);
    this.element = element;
    this.shapeId = id;
    this.place(id, context);
    element.focus({ preventScroll: true });
    const selection = doc.getSelection();
    if (selection) {
      selection.selectAllChildren(element);
      selection.collapseToEnd();
    }
  }

  private style(element: HTMLDivElement, shape: ShapeRecord, context: EditingContext): void {
    const props = shape.props;
    const isText = shape.type === 'text';
    const size = (isText ? FONT_SIZES : LABEL_FONT_SIZES)[String(props.size)] ?? (isText ? 24 : 22);
    const s = element.style;
    s.position = 'absolute';
    s.left = '0';
    s.top = '0';
    s.transformOrigin = '0 0';
    s.outline = 'none';
    s.cursor = 'text';
    s.userSelect = 'text';
    s.pointerEvents = 'all';
    s.fontFamily = fontStack(String(props.font ?? 'draw'));
    s.fontSize = `${size}px`;
    s.lineHeight = String(LINE_HEIGHT);
    s.textAlign = isText
      ? (ALIGN[String(props.textAlign ?? 'start')] ?? 'left')
      : (ALIGN[String(props.align ?? 'middle').replace('-legacy', '')] ?? 'center');
    s.caretColor = 'auto';
    if (context.drawnText) {
      const drawn = getComputedStyle(context.drawnText);
      s.color = drawn.color;
      s.textShadow = drawn.textShadow;
    } else {
      s.color = 'black';
    }
    if (!isText) {
      s.boxSizing = 'border-box';
      s.padding = `${LABEL_PADDING}px`;
    } else {
      if (props.autoSize === false) {
        s.width = `${Math.max(16, Math.floor(Number(props.w) || 16))}px`;
      } else {
        s.width = 'max-content';
        s.minWidth = '16px';
      }
    }
  }

  private place(id: string, context: EditingContext): void {
    const element = this.element;
    if (!element) return;
    const { camera } = context;
    const shape = this.editor.getShape(id);
    if (!shape) return;
    let transform: string;
    if (shape.type === 'text' && context.transform) {
      const scale = Number(shape.props.scale) || 1;
      transform = `matrix(${camera.z},0,0,${camera.z},${camera.x * camera.z},${camera.y * camera.z}) matrix(${context.transform.join(',')}) scale(${scale})`;
    } else if (context.bounds) {
      // A label: centred in the shape's box.
      const b = context.bounds;
      element.style.width = `${b.w}px`;
      element.style.minHeight = `${b.h}px`;
      element.style.display = 'flex';
      element.style.flexDirection = 'column';
      element.style.justifyContent = JUSTIFY[String(shape.props.verticalAlign ?? 'middle')] ?? 'center';
      transform = `matrix(${camera.z},0,0,${camera.z},${(camera.x + b.x) * camera.z},${(camera.y + b.y) * camera.z})`;
    } else {
      return;
    }
    if (transform !== this.transformKey) {
      this.transformKey = transform;
      element.style.transform = transform;
    }
  }

  private write(): void {
    const element = this.element;
    const id = this.shapeId;
    if (!element || !id) return;
    const shape = this.editor.getShape(id);
    if (!shape) return;
    const richText = richTextFromElement(element);
    const json = JSON.stringify(richText);
    if (json === this.lastWritten) return;
    this.lastWritten = json;
    this.editor.updateShapes([{ id, type: shape.type, props: { richText } }]);
  }

  private onKeyDown(e: KeyboardEvent): void {
    // Keys typed into the text are the text's, not the tools'.
    e.stopPropagation();
    const accel = e.ctrlKey || e.metaKey;
    const doc = this.container.ownerDocument;
    if (e.key === 'Escape' || (e.key === 'Enter' && accel)) {
      e.preventDefault();
      this.write();
      this.finish();
      return;
    }
    if (e.key === 'Enter') {
      // Shift+Enter starts a new paragraph too, never a bare line break.
      e.preventDefault();
      doc.execCommand('insertParagraph');
      return;
    }
    if (!accel || e.altKey) return;
    const key = e.key.toLowerCase();
    const command = e.shiftKey
      ? { h: () => this.toggleWrap('mark'), s: () => this.toggleWrap('s'), k: () => this.editLink(), '8': () => doc.execCommand('insertUnorderedList'), '7': () => doc.execCommand('insertOrderedList') }[key]
      : { b: () => doc.execCommand('bold'), i: () => doc.execCommand('italic'), e: () => this.toggleWrap('code'), u: () => doc.execCommand('underline') }[key];
    if (!command) return;
    e.preventDefault();
    command();
    this.write();
  }

  // Links the selection to an address the user gives, or unlinks it.
  private editLink(): void {
    const doc = this.container.ownerDocument;
    const selection = doc.getSelection();
    const anchor = selection?.anchorNode;
    const link = (anchor instanceof Element ? anchor : anchor?.parentElement)?.closest('a');
    if (link && this.element?.contains(link)) {
      this.unwrap(link);
      return;
    }
    if (!selection || selection.isCollapsed) return;
    const href = doc.defaultView?.prompt('Link address', 'https://')?.trim();
    if (!href || !/^(https?:|mailto:)/i.test(href)) return;
    doc.execCommand('createLink', false, href);
  }

  private unwrap(element: Element): void {
    const parent = element.parentNode!;
    while (element.firstChild) parent.insertBefore(element.firstChild, element);
    element.remove();
  }

  // Wraps the selection in the tag, or unwraps the run of it the caret sits in.
  private toggleWrap(tag: string): void {
    const doc = this.container.ownerDocument;
    const selection = doc.getSelection();
    if (!selection || selection.rangeCount === 0 || !this.element) return;
    const range = selection.getRangeAt(0);
    const start = range.startContainer instanceof Element ? range.startContainer : range.startContainer.parentElement;
    const existing = start?.closest(tag);
    if (existing && this.element.contains(existing)) {
      this.unwrap(existing);
    } else {
      if (range.collapsed) return;
      const wrapper = doc.createElement(tag);
      wrapper.appendChild(range.extractContents());
      range.insertNode(wrapper);
      selection.selectAllChildren(wrapper);
    }
  }
}

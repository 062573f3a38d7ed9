// The field that renames a frame: laid over the frame's heading, filled with
// its name and selected. Every change is written at once; Enter (outside an
// input-method composition), Escape or leaving the field ends the edit.
import type { PenvasEditor } from '../host/core';

export class NameEditor {
  private input: HTMLInputElement | null = null;
  private shapeId: string | null = null;
  private placed = '';

  constructor(
    private readonly container: HTMLElement,
    private readonly editor: PenvasEditor,
    private readonly finish: () => void,
  ) {}

  get isOpen(): boolean {
    return this.input !== null;
  }

  // Opens, moves or closes the field to match the core's editing frame;
  // `heading` finds the drawn heading it covers.
  sync(editingId: string | null, heading: () => Element | null): void {
    if (editingId !== this.shapeId) {
      this.close();
      if (editingId) this.open(editingId);
    }
    if (this.input) this.place(heading());
  }

  close(): void {
    const input = this.input;
    if (!input) return;
    const hadFocus = input === input.ownerDocument.activeElement;
    this.input = null;
    this.shapeId = null;
    this.placed = '';
    input.remove();
    if (hadFocus) this.container.focus({ preventScroll: true });
  }

  private open(id: string): void {
    const shape = this.editor.getShape(id);
    if (!shape) return;
    const doc = this.container.ownerDocument;
    const input = doc.createElement('input');
    input.type = 'text';
    input.className = 'penvas-text-editor penvas-name-editor';
    input.setAttribute('aria-label', 'Frame name');
    input.setAttribute('data-shape-id', id);
    input.spellcheck = false;
    input.value = typeof shape.props.name === 'string' ? shape.props.name : '';
    Object.assign(input.style, {
      position: 'absolute',
      left: '0',
      top: '0',
      boxSizing: 'border-box',
      margin: '0',
      padding: '0 6px',
      border: '1px solid #3182ed',
      borderRadius: '4px',
      font: '12px Inter, sans-serif',
      color: 'inherit',
      background: 'inherit',
      outline: 'none',
      userSelect: 'text',
      pointerEvents: 'all',
    });
    input.addEventListener('input', () => this.write(id, input.value));
    input.addEventListener('keydown', (e) => {
      // Keys typed into the name are the name's, not the tools'.
      e.stopPropagation();
      if ((e.key === 'Enter' && !e.isComposing) || e.key === 'Escape') {
        e.preventDefault();
        this.finish();
      }
    });
    input.addEventListener('blur', () => {
      if (this.input === input) this.finish();
    });
    input.addEventListener('pointerdown', (e) => e.stopPropagation());
    this.container.appendChild(input);
    this.input = input;
    this.shapeId = id;
    input.focus({ preventScroll: true });
    input.select();
  }

  // Covers the drawn heading, at least wide enough for a few letters.
  private place(heading: Element | null): void {
    const input = this.input;
    if (!input || !heading) return;
    const box = heading.getBoundingClientRect();
    const origin = this.container.getBoundingClientRect();
    const key = `${box.left - origin.left},${box.top - origin.top},${box.width},${box.height}`;
    if (key === this.placed) return;
    this.placed = key;
    input.style.transform = `translate(${box.left - origin.left}px, ${box.top - origin.top}px)`;
    input.style.width = `${Math.max(120, box.width)}px`;
    input.style.height = `${Math.max(20, box.height)}px`;
  }

  private write(id: string, name: string): void {
    try {
      this.editor.updateShapes([{ id, type: 'frame', props: { name } }]);
    } catch (error) {
      console.warn('[penvas] the frame name was refused', error);
    }
  }
}
